#include "frame/signal_matrix.h"

template class SignalMatrix<std::complex<float>>;
template class SignalMatrix<std::complex<double>>;
