/*
 * Computes steering vectors by bringing each position layout to x, y, z triples and handing them
 * to phased::internal::steeringVectorCore at zero elevation. The named functions differ only in
 * the coordinate count, the element count and the way the result is returned. Each forwards fixed
 * counts to steerVectorCore, directly for a single value or a caller's buffer, or through toArray
 * when the result is a resizable array. The letter prefix alone does not tell the layout, since
 * overloads reuse it, so a call is settled by prefix and argument types together.
 */
#include "baseband/dsp/precoding_steering_vectors.h"

#include <vector>

#include "baseband/dsp/steering_vectors.h"

namespace ZD {

namespace {

// The size is set before the data pointer is taken, since resizing may move the storage.
// Afterwards sv has length n, whatever it had before.
void toArray(const double* pos, int rows, int n, double azimuth, coder::array<creal_T, 1>& sv)
{
    sv.set_size(n);
    steerVectorCore(pos, rows, n, azimuth, sv.data());
}

}  // namespace

// Positions lie element by element: element k starts at pos[rows * k], so pos must hold rows * n
// values and out must have room for n. Neither is checked here. A value of rows other than 2 or 3
// is read as y alone.
void steerVectorCore(const double* pos, int rows, int n, double azimuth, creal_T* out)
{
    const double direction[2] = {azimuth, 0.0};
    // Three coordinates per element are already triples, so pos is passed on without a copy.
    if (rows == 3) {
        phased::internal::steeringVectorCore(pos, n, direction, out);
        return;
    }
    // (0, y, 0) or (0, y, z) triples.
    double local[6] = {};
    // Declared outside the branch so that the storage lives until the call at the end. It stays
    // empty for one or two elements, whose six values fit in local.
    std::vector<double> heap;
    double* triples = local;
    if (n > 2) {
        heap.resize(3 * static_cast<std::size_t>(n));
        triples = heap.data();
    }
    // For rows = 2 and k = 1, pos[2] and pos[3] go to triples[4] and triples[5], after a zero in
    // triples[3]. For rows = 1 and k = 1, pos[1] goes to triples[4] and the z after it is 0.
    for (int k = 0; k < n; ++k) {
        triples[3 * k] = 0.0;
        triples[3 * k + 1] = pos[rows * k];
        triples[3 * k + 2] = rows == 2 ? pos[rows * k + 1] : 0.0;
    }
    phased::internal::steeringVectorCore(triples, n, direction, out);
}

// The single y is passed by the address of the parameter, which is valid until this function
// returns.
creal_T steervec(double pos, double azimuth)
{
    creal_T sv;
    steerVectorCore(&pos, 1, 1, azimuth, &sv);
    return sv;
}

// The caller provides sv with room for two values; nothing here allocates it.
void steervec(const double* pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos, 1, 2, azimuth, sv);
}

void b_steervec(const double* pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos, 1, 3, azimuth, sv);
}

// From four elements on, the result goes to an array that is resized here, so sv may arrive with
// any length.
void steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos, 1, 4, azimuth, sv);
}

void b_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos, 1, 5, azimuth, sv);
}

void c_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos, 1, 6, azimuth, sv);
}

void d_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos, 1, 7, azimuth, sv);
}

// The length of pos is not looked at: it must hold at least eight values, and only the first eight
// are used. The other forms taking an array rely on their own fixed counts in the same way.
void steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 8, azimuth, sv);
}

void b_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 9, azimuth, sv);
}

void c_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 10, azimuth, sv);
}

void d_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 11, azimuth, sv);
}

void e_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 12, azimuth, sv);
}

void f_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 13, azimuth, sv);
}

void g_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 14, azimuth, sv);
}

void h_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 15, azimuth, sv);
}

// Here 16 values of y become 48 doubles on the heap before the shared computation.
void i_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 1, 16, azimuth, sv);
}

// Told from the form for a single y by its pointer argument: pos[0] is y and pos[1] is z of the
// one element.
creal_T steervec(const double* pos, double azimuth)
{
    creal_T sv;
    steerVectorCore(pos, 2, 1, azimuth, &sv);
    return sv;
}

void c_steervec(const double* pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos, 2, 2, azimuth, sv);
}

void d_steervec(const double* pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos, 2, 3, azimuth, sv);
}

// Eight values are used as y, z pairs, so the last element takes pos[6] and pos[7].
void j_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 4, azimuth, sv);
}

void k_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 5, azimuth, sv);
}

void l_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 6, azimuth, sv);
}

void m_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 7, azimuth, sv);
}

void n_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 8, azimuth, sv);
}

void o_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 9, azimuth, sv);
}

void p_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 10, azimuth, sv);
}

void q_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 11, azimuth, sv);
}

void r_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 12, azimuth, sv);
}

void s_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 13, azimuth, sv);
}

void t_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 14, azimuth, sv);
}

void u_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 15, azimuth, sv);
}

void v_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 2, 16, azimuth, sv);
}

// Needs a prefix because the two-coordinate form for one element has the same parameter types, and
// the two could not be overloaded.
creal_T b_steervec(const double* pos, double azimuth)
{
    creal_T sv;
    steerVectorCore(pos, 3, 1, azimuth, &sv);
    return sv;
}

// Uses six values, x, y, z of one element and then of the other. The same prefix with array
// arguments means 12 elements of one coordinate.
void e_steervec(const double* pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos, 3, 2, azimuth, sv);
}

// Told from the eight-element form by the type of sv alone: a plain pointer here means nine
// position values and a buffer with room for three results.
void steervec(const coder::array<double, 1>& pos, double azimuth, creal_T* sv)
{
    steerVectorCore(pos.data(), 3, 3, azimuth, sv);
}

void w_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 4, azimuth, sv);
}

void x_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 5, azimuth, sv);
}

void y_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 6, azimuth, sv);
}

void ab_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 7, azimuth, sv);
}

void bb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 8, azimuth, sv);
}

void cb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 9, azimuth, sv);
}

void db_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 10, azimuth, sv);
}

void eb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 11, azimuth, sv);
}

void fb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 12, azimuth, sv);
}

void gb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 13, azimuth, sv);
}

void hb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 14, azimuth, sv);
}

void ib_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 15, azimuth, sv);
}

// The 48 values are handed on in place, so no temporary triples are built, unlike the 16-element
// forms with fewer coordinates.
void jb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv)
{
    toArray(pos.data(), 3, 16, azimuth, sv);
}

}  // namespace ZD
