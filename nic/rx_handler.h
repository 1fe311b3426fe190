#pragma once

#include <functional>

#include "frame/rx_frame.h"

// Offered a received frame. What the result means depends on the registry that
// holds the handler: general handlers' results are ignored; a task-id handler
// that returns false passes the frame on to the frame-type handler.
using RxHandler = std::function<bool(const ModularZuvevuriruRxFrame&)>;
