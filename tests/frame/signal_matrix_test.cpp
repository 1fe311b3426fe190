#include "frame/signal_matrix.h"

#include "test_bytes.h"
#include "thrown_message.h"

#include <gtest/gtest.h>

using namespace test_bytes;
using CF = std::complex<float>;
using CD = std::complex<double>;
using Majority = SignalMatrixStorageMajority;

template <typename E>
class SignalMatrixTestAccess {
public:
    static uint64_t index(const std::vector<int64_t>& d, Majority m, const std::vector<int64_t>& c) {
        return SignalMatrix<E>::computeIndex4Coordinates(d, m, c);
    }
    static uint64_t inversed(uint64_t pos, const std::vector<int64_t>& d) {
        return SignalMatrix<E>::computePositionUnderInversedMajority(pos, d);
    }
};

namespace {

using thrown_message::messageOf;

// a(r, c) = r + 10c, with imaginary part -(r + 10c).
CF element(int r, int c) { return CF(float(r + 10 * c), float(-(r + 10 * c))); }

// Hand-built "BBv2"/"BBv1" buffers, independent of the writer.
template <typename Real>
Bytes formatBytes(char version, const std::vector<int64_t>& dims, char majority, const std::vector<std::complex<Real>>& v) {
    Bytes b;
    putText(b, std::string("BBv") + version);
    b.push_back(static_cast<uint8_t>(dims.size()));
    for (auto d : dims) {
        if (version == '2')
            put64(b, static_cast<uint64_t>(d));
        else
            put32(b, static_cast<uint32_t>(d));
    }
    b.push_back('C');
    b.push_back(sizeof(Real) == 4 ? 'F' : 'D');
    b.push_back(sizeof(Real) == 4 ? 0x20 : 0x40);
    b.push_back(static_cast<uint8_t>(majority));
    for (const auto& x : v) {
        if constexpr (sizeof(Real) == 4) {
            putF32(b, x.real());
            putF32(b, x.imag());
        } else {
            putF64(b, x.real());
            putF64(b, x.imag());
        }
    }
    return b;
}

const std::vector<CF> kColumnOrder = {element(0, 0), element(1, 0), element(0, 1),
                                      element(1, 1), element(0, 2), element(1, 2)};
const std::vector<CF> kRowOrder = {element(0, 0), element(0, 1), element(0, 2),
                                   element(1, 0), element(1, 1), element(1, 2)};

TEST(SignalMatrix, WritesBothMajoritiesAndReadsBack) {
    const SignalMatrix<CF> column(kColumnOrder, std::vector<int64_t>{2, 3}, Majority::ColumnMajor);
    const SignalMatrix<CF> row(kRowOrder, std::vector<int>{2, 3}, Majority::RowMajor);
    struct Case {
        const SignalMatrix<CF>* matrix;
        Majority target;
        char storedChar;
        const std::vector<CF>* storedValues;
    };
    const Case cases[] = {
        {&column, Majority::RowMajor, 'R', &kRowOrder},    {&column, Majority::ColumnMajor, 'C', &kColumnOrder},
        {&column, Majority::Undefined, 'C', &kColumnOrder}, {&row, Majority::ColumnMajor, 'C', &kColumnOrder},
        {&row, Majority::RowMajor, 'R', &kRowOrder},        {&row, Majority::Undefined, 'R', &kRowOrder},
    };
    for (const auto& c : cases) {
        const Bytes written = c.matrix->toBuffer(c.target);
        EXPECT_EQ(written.size(), 73u);
        EXPECT_EQ(written, formatBytes<float>('2', {2, 3}, c.storedChar, *c.storedValues)) << c.storedChar;
        const auto* b = written.data();
        const auto* e = b + written.size();
        EXPECT_EQ(SignalMatrix<CF>::fromBuffer(b, e, Majority::ColumnMajor), column);
        EXPECT_EQ(SignalMatrix<CF>::fromBuffer(b, e, Majority::RowMajor), row);
        const auto asStored = SignalMatrix<CF>::fromBuffer(b, e, Majority::Undefined);
        EXPECT_EQ(asStored.values, *c.storedValues);
        EXPECT_EQ(static_cast<char>(asStored.majority), c.storedChar);
    }
}

TEST(SignalMatrix, ThreeDimensionalReorderMatchesCoordinates) {
    const std::vector<int64_t> dims = {2, 3, 4};
    auto value = [](int i, int j, int k) { return CF(float(100 * i + 10 * j + k), 0); };
    std::vector<CF> col, row;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i)
                col.push_back(value(i, j, k));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k)
                row.push_back(value(i, j, k));
    const SignalMatrix<CF> m(col, dims, Majority::ColumnMajor);
    const Bytes out = m.toBuffer(Majority::RowMajor);
    EXPECT_EQ(out, formatBytes<float>('2', dims, 'R', row));
    EXPECT_EQ(SignalMatrix<CF>::fromBuffer(out.data(), out.data() + out.size(), Majority::ColumnMajor), m);
}

TEST(SignalMatrix, ReadsDoubleAndVersionOne) {
    std::vector<CD> dv;
    for (const auto& v : kRowOrder)
        dv.emplace_back(v.real() + 0.1, v.imag());
    const Bytes v1 = formatBytes<double>('1', {2, 3}, 'R', dv);
    EXPECT_EQ(v1.size(), 113u);
    const auto m = SignalMatrix<CD>::fromBuffer(v1.data(), v1.data() + v1.size(), Majority::ColumnMajor);
    EXPECT_EQ(m.dimensions, (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(m.majority, Majority::ColumnMajor);
    EXPECT_EQ(m.values[1], dv[3]);  // element (1, 0)
    const auto f = m.convertTo();
    EXPECT_EQ(f.values[1], CF(static_cast<float>(dv[3].real()), static_cast<float>(dv[3].imag())));
    EXPECT_EQ(f.majority, Majority::ColumnMajor);
    const Bytes v1f = formatBytes<float>('1', {2, 3}, 'C', kColumnOrder);
    EXPECT_EQ(SignalMatrix<CF>::fromBuffer(v1f.data(), v1f.data() + v1f.size()).values, kColumnOrder);
}

TEST(SignalMatrix, NoDimensionsHoldsOneValue) {
    const SignalMatrix<CF> scalar({CF(1, 2)}, std::vector<int64_t>{}, Majority::ColumnMajor);
    const Bytes out = scalar.toBuffer();
    EXPECT_EQ(out.size(), 17u);
    EXPECT_EQ(SignalMatrix<CF>::fromBuffer(out.data(), out.data() + out.size()), scalar);
}

TEST(SignalMatrix, ReaderRejections) {
    const Bytes good = formatBytes<float>('2', {2, 3}, 'C', kColumnOrder);
    auto with = [&](std::size_t at, uint8_t v) { Bytes b = good; b[at] = v; return b; };
    Bytes longer = good;
    longer.push_back(0);
    Bytes huge = formatBytes<float>('2', {int64_t{1} << 40, int64_t{1} << 40}, 'C', {});
    Bytes negative = formatBytes<float>('2', {-2, -3}, 'C', kColumnOrder);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"v3", with(3, '3'), "Incompatible SignalMatrix format"},
        {"CB", with(0, 'C'), "Incompatible SignalMatrix format"},
        {"three bytes", Bytes(good.begin(), good.begin() + 3), "Incompatible SignalMatrix format"},
        {"not complex", with(21, 'R'), "Incompatible SignalMatrix complexity"},
        {"double bits", with(23, 0x40), "Incompatible SignalMatrix value sizeof"},
        {"majority byte", with(24, 'U'), "Incompatible SignalMatrix format"},
        {"one byte short", Bytes(good.begin(), good.end() - 1), "Inconsistent SignalMatrix data buffer"},
        {"one byte long", longer, "Inconsistent SignalMatrix data buffer"},
        {"header cut in the sizes", Bytes(good.begin(), good.begin() + 10), "Inconsistent SignalMatrix data buffer"},
        {"header cut after n", Bytes(good.begin(), good.begin() + 5), "Inconsistent SignalMatrix data buffer"},
        {"overflowing sizes", huge, "Inconsistent SignalMatrix data buffer"},
        {"negative sizes", negative, "Inconsistent SignalMatrix data buffer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      SignalMatrix<CF>::fromBuffer(c.bytes.data(), c.bytes.data() + c.bytes.size());
                  }),
                  c.message)
            << c.what;
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  SignalMatrix<CD>::fromBuffer(good.data(), good.data() + good.size());
              }),
              "Incompatible SignalMatrix value type");
}

TEST(SignalMatrix, ConstructionAndWriterFailures) {
    EXPECT_EQ(messageOf<std::invalid_argument>([] {
                  SignalMatrix<CF>(std::vector<CF>(5), std::vector<int64_t>{2, 3}, Majority::ColumnMajor);
              }),
              "SignalMatrix creation failed due to the inconsistent dimensions. sum=6 array=5");
    const SignalMatrix<CF> undefined(std::vector<CF>(6), std::vector<int64_t>{2, 3}, Majority::Undefined);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { undefined.toBuffer(Majority::Undefined); }),
              "SignalMatrix::toBuffer failed due to unsupported storage majority.");
    EXPECT_EQ(undefined.toBuffer(Majority::RowMajor).size(), 73u);
}

TEST(SignalMatrix, MoveAssignment) {
    SignalMatrix<CF> m(kColumnOrder, std::vector<int64_t>{2, 3}, Majority::ColumnMajor);
    const SignalMatrix<CF> copy = m;
    SignalMatrix<CF>& alias = m;
    m = std::move(alias);
    EXPECT_EQ(m, copy);
    SignalMatrix<CF> target;
    target = std::move(m);
    EXPECT_EQ(target, copy);
}

TEST(SignalMatrix, PositionHelpers) {
    using A = SignalMatrixTestAccess<CF>;
    const std::vector<int64_t> d = {2, 3};
    EXPECT_EQ(A::index(d, Majority::ColumnMajor, {1, 2}), 5u);
    EXPECT_EQ(A::index(d, Majority::RowMajor, {1, 2}), 5u);
    EXPECT_EQ(A::index(d, Majority::ColumnMajor, {1, 0}), 1u);
    EXPECT_EQ(A::index(d, Majority::RowMajor, {1, 0}), 3u);
    EXPECT_EQ(A::index(d, Majority::Undefined, {1, 0}), 1u);
    // Row-major position 3 is element (1, 0), column-major position 1.
    EXPECT_EQ(A::inversed(3, d), 1u);
    EXPECT_EQ(A::inversed(1, d), 2u);
}

}  // namespace
