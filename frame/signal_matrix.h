#pragma once
// N-dimensional sample container with its storage order, and its self-describing storage format
// "BBv2" (read also as the older "BBv1", which stores the dimension sizes as uint32):
//
//   "BB" "v2" | uint8 n | int64 size[n] | 'C' | 'F' or 'D' | 0x20 or 0x40 | 'C' or 'R' | values
//
// Complex values are stored as real part then imaginary part, little-endian IEEE-754.

#include "frame/byte_codec.h"

#include <complex>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

enum class SignalMatrixStorageMajority : char {
    ColumnMajor = 'C',  // the first dimension varies fastest
    RowMajor = 'R',     // the last dimension varies fastest
    Undefined = 'U',    // no order; as a requested order: keep the order the data already has
};

class CSI;

template <typename T>
struct is_complex_sample : std::false_type {};
template <typename R>
struct is_complex_sample<std::complex<R>> : std::true_type {};

template <typename ElementType>
class SignalMatrix {
public:
    std::vector<ElementType> values;
    std::vector<int64_t> dimensions;
    SignalMatrixStorageMajority majority = SignalMatrixStorageMajority::Undefined;

    SignalMatrix() = default;

    // Throws std::invalid_argument when the product of the dimensions is not the number of values.
    SignalMatrix(const std::vector<ElementType>& values, const std::vector<int64_t>& dimensions,
                 SignalMatrixStorageMajority majority)
        : values(values), dimensions(dimensions), majority(majority) {
        checkConsistency();
    }

    SignalMatrix(const std::vector<ElementType>& values, const std::vector<int>& dimensions,
                 SignalMatrixStorageMajority majority)
        : values(values), dimensions(dimensions.begin(), dimensions.end()), majority(majority) {
        checkConsistency();
    }

    SignalMatrix(std::vector<ElementType>&& values, std::vector<int64_t>&& dimensions,
                 SignalMatrixStorageMajority majority)
        : values(std::move(values)), dimensions(std::move(dimensions)), majority(majority) {
        checkConsistency();
    }

    SignalMatrix(const SignalMatrix&) = default;
    SignalMatrix(SignalMatrix&&) noexcept = default;
    SignalMatrix& operator=(const SignalMatrix&) = default;
    // Moving a matrix onto itself leaves it unchanged.
    SignalMatrix& operator=(SignalMatrix&& other) noexcept {
        if (this != &other) {
            values = std::move(other.values);
            dimensions = std::move(other.dimensions);
            majority = other.majority;
        }
        return *this;
    }
    ~SignalMatrix() = default;

    bool operator==(const SignalMatrix&) const = default;

    // The "BBv2" form with the values in `target` order (Undefined: the matrix's own order).
    std::vector<uint8_t> toBuffer(SignalMatrixStorageMajority target = SignalMatrixStorageMajority::Undefined) const
        requires std::is_same_v<ElementType, std::complex<float>>;

    // The same form appended to `out`, in the room it already has where that is enough.
    void appendBuffer(std::vector<uint8_t>& out,
                      SignalMatrixStorageMajority target = SignalMatrixStorageMajority::Undefined) const
        requires std::is_same_v<ElementType, std::complex<float>>;

    // The length of that form in octets.
    std::size_t bufferLength() const { return 9 + 8 * dimensions.size() + values.size() * sizeof(ElementType); }

    // Reads [begin, end) and returns a matrix whose values are in `requested` order (Undefined: the
    // stored order). Never reads outside the range.
    static SignalMatrix fromBuffer(const uint8_t* begin, const uint8_t* end,
                                   SignalMatrixStorageMajority requested = SignalMatrixStorageMajority::Undefined)
        requires is_complex_sample<ElementType>::value;

    // Every real and imaginary part rounded to the nearest float.
    SignalMatrix<std::complex<float>> convertTo() const
        requires std::is_same_v<ElementType, std::complex<double>>;

private:
    // The body of toBuffer and appendBuffer, for float matrices. It carries no constraint of its
    // own, because some compilers instantiate a constrained member's body with an explicit
    // instantiation of the class and then refuse the constrained call inside it.
    void writeBuffer(std::vector<uint8_t>& out, SignalMatrixStorageMajority target) const;

    friend class CSI;
    template <typename>
    friend class SignalMatrixTestAccess;

    void checkConsistency() const {
        int64_t product = 1;
        bool overflow = false;
        for (const auto d : dimensions)
            overflow |= __builtin_mul_overflow(product, d, &product);
        if (overflow || product != static_cast<int64_t>(values.size()))
            throw std::invalid_argument("SignalMatrix creation failed due to the inconsistent dimensions. sum=" +
                                        std::to_string(product) + " array=" + std::to_string(values.size()));
    }

    // Position of `coordinates` under `majority`: row-major for RowMajor, column-major otherwise.
    static uint64_t computeIndex4Coordinates(const std::vector<int64_t>& dimensions,
                                             SignalMatrixStorageMajority majority,
                                             const std::vector<int64_t>& coordinates) {
        uint64_t position = 0;
        uint64_t stride = 1;
        const std::size_t n = dimensions.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = majority == SignalMatrixStorageMajority::RowMajor ? n - 1 - k : k;
            position += static_cast<uint64_t>(coordinates[i]) * stride;
            stride *= static_cast<uint64_t>(dimensions[i]);
        }
        return position;
    }

    // For a row-major position, the column-major position of the same element.
    static uint64_t computePositionUnderInversedMajority(uint64_t position, const std::vector<int64_t>& dimensions) {
        const std::size_t n = dimensions.size();
        std::vector<uint64_t> coordinates(n);
        for (std::size_t k = n; k-- > 0;) {
            const auto d = static_cast<uint64_t>(dimensions[k]);
            coordinates[k] = position % d;
            position /= d;
        }
        uint64_t result = 0;
        uint64_t stride = 1;
        for (std::size_t k = 0; k < n; ++k) {
            result += coordinates[k] * stride;
            stride *= static_cast<uint64_t>(dimensions[k]);
        }
        return result;
    }

    // For a column-major position, the row-major position of the same element: the row-major
    // order of the dimensions is the column-major order of the reversed dimensions.
    static uint64_t rowMajorPositionOfColumnMajor(uint64_t position, const std::vector<int64_t>& reversedDimensions) {
        return computePositionUnderInversedMajority(position, reversedDimensions);
    }

    // Values of `source` (stored in order `from`) placed in order `to`.
    static std::vector<ElementType> reorder(const std::vector<ElementType>& source,
                                            const std::vector<int64_t>& dimensions, SignalMatrixStorageMajority from,
                                            SignalMatrixStorageMajority to) {
        if (from == to)
            return source;
        std::vector<ElementType> result(source.size());
        if (from == SignalMatrixStorageMajority::RowMajor) {
            for (uint64_t i = 0; i < source.size(); ++i)
                result[computePositionUnderInversedMajority(i, dimensions)] = source[i];
        } else {
            const std::vector<int64_t> reversed(dimensions.rbegin(), dimensions.rend());
            for (uint64_t i = 0; i < source.size(); ++i)
                result[rowMajorPositionOfColumnMajor(i, reversed)] = source[i];
        }
        return result;
    }
};

namespace signal_matrix_format {

template <typename Real>
struct RealTraits;
template <>
struct RealTraits<float> {
    static constexpr char kTypeChar = 'F';
    static constexpr uint8_t kBits = 0x20;
};
template <>
struct RealTraits<double> {
    static constexpr char kTypeChar = 'D';
    static constexpr uint8_t kBits = 0x40;
};

[[noreturn]] inline void fail(const char* message) { throw std::runtime_error(message); }

}  // namespace signal_matrix_format

template <typename ElementType>
std::vector<uint8_t> SignalMatrix<ElementType>::toBuffer(SignalMatrixStorageMajority target) const
    requires std::is_same_v<ElementType, std::complex<float>>
{
    std::vector<uint8_t> out;
    writeBuffer(out, target);
    return out;
}

template <typename ElementType>
void SignalMatrix<ElementType>::appendBuffer(std::vector<uint8_t>& out, SignalMatrixStorageMajority target) const
    requires std::is_same_v<ElementType, std::complex<float>>
{
    writeBuffer(out, target);
}

template <typename ElementType>
void SignalMatrix<ElementType>::writeBuffer(std::vector<uint8_t>& out, SignalMatrixStorageMajority target) const
{
    using Traits = signal_matrix_format::RealTraits<float>;
    if (target == SignalMatrixStorageMajority::Undefined)
        target = majority;
    if (target == SignalMatrixStorageMajority::Undefined)
        throw std::runtime_error("SignalMatrix::toBuffer failed due to unsupported storage majority.");
    const std::size_t n = dimensions.size();
    const std::size_t start = out.size();
    // The header written in place, the values appended behind it in one pass.
    out.reserve(start + bufferLength());
    out.resize(start + 9 + 8 * n);
    uint8_t* p = out.data() + start;
    std::memcpy(p, "BBv2", 4);
    p[4] = static_cast<uint8_t>(n);
    p += 5;
    for (const auto d : dimensions) {
        frame_bytes::writeLE<int64_t>(p, d);
        p += 8;
    }
    *p++ = 'C';
    *p++ = Traits::kTypeChar;
    *p++ = Traits::kBits;
    *p++ = static_cast<uint8_t>(target);
    const auto appendValues = [&out](const std::vector<ElementType>& ordered) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(ordered.data());
        out.insert(out.end(), bytes, bytes + ordered.size() * sizeof(ElementType));
    };
    if (target == majority)
        appendValues(values);
    else
        appendValues(reorder(values, dimensions, majority, target));
}

template <typename ElementType>
SignalMatrix<ElementType> SignalMatrix<ElementType>::fromBuffer(const uint8_t* begin, const uint8_t* end,
                                                                SignalMatrixStorageMajority requested)
    requires is_complex_sample<ElementType>::value
{
    using Real = typename ElementType::value_type;
    using Traits = signal_matrix_format::RealTraits<Real>;
    using signal_matrix_format::fail;
    const uint64_t length = end > begin ? static_cast<uint64_t>(end - begin) : 0;
    if (length < 4 || begin[0] != 'B' || begin[1] != 'B' || begin[2] != 'v' || (begin[3] != '1' && begin[3] != '2'))
        fail("Incompatible SignalMatrix format");
    const bool wideSizes = begin[3] == '2';
    const uint64_t sizeWidth = wideSizes ? 8 : 4;
    if (length < 5)
        fail("Inconsistent SignalMatrix data buffer");
    const uint64_t n = begin[4];
    const uint64_t headerLength = 5 + sizeWidth * n + 4;
    if (length < headerLength)
        fail("Inconsistent SignalMatrix data buffer");

    std::vector<int64_t> dimensions(n);
    const uint8_t* p = begin + 5;
    for (auto& d : dimensions) {
        d = wideSizes ? frame_bytes::readLE<int64_t>(p) : int64_t{frame_bytes::readLE<uint32_t>(p)};
        p += sizeWidth;
    }
    if (*p++ != 'C')
        fail("Incompatible SignalMatrix complexity");
    if (*p++ != static_cast<uint8_t>(Traits::kTypeChar))
        fail("Incompatible SignalMatrix value type");
    if (*p++ != Traits::kBits)
        fail("Incompatible SignalMatrix value sizeof");
    const auto stored = static_cast<SignalMatrixStorageMajority>(*p++);
    if (stored != SignalMatrixStorageMajority::ColumnMajor && stored != SignalMatrixStorageMajority::RowMajor)
        fail("Incompatible SignalMatrix format");
    const auto resultMajority = requested == SignalMatrixStorageMajority::Undefined ? stored : requested;

    // Element count, guarded against negative sizes and overflow before anything is allocated.
    const uint64_t dataLength = length - headerLength;
    uint64_t count = 1;
    for (const auto d : dimensions) {
        if (d < 0 || __builtin_mul_overflow(count, static_cast<uint64_t>(d), &count))
            fail("Inconsistent SignalMatrix data buffer");
    }
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, uint64_t{sizeof(ElementType)}, &bytes) || bytes != dataLength)
        fail("Inconsistent SignalMatrix data buffer");

    std::vector<ElementType> data(count);
    if (count > 0)
        std::memcpy(data.data(), p, bytes);
    if (stored != resultMajority)
        data = reorder(data, dimensions, stored, resultMajority);
    return SignalMatrix(std::move(data), std::move(dimensions), resultMajority);
}

template <typename ElementType>
SignalMatrix<std::complex<float>> SignalMatrix<ElementType>::convertTo() const
    requires std::is_same_v<ElementType, std::complex<double>>
{
    std::vector<std::complex<float>> converted;
    converted.reserve(values.size());
    for (const auto& v : values)
        converted.emplace_back(static_cast<float>(v.real()), static_cast<float>(v.imag()));
    return SignalMatrix<std::complex<float>>(converted, dimensions, majority);
}

extern template class SignalMatrix<std::complex<float>>;
extern template class SignalMatrix<std::complex<double>>;
// SignalMatrix<float> is instantiated where it is used: an explicit instantiation of the whole
// class would also instantiate the members constrained to complex elements under clang 14.
