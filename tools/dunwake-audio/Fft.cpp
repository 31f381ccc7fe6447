/*
 * Gives the magnitude spectrum of a block of real samples with an in-place iterative radix-2
 * transform. The samples become complex values and are put into bit-reversed order. Butterflies
 * whose length doubles each pass then combine them, and the first n/2 + 1 magnitudes are returned.
 */
#include "Fft.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace dw::audio {

std::vector<float> FftMagnitudes(std::span<const float> samples)
{
    const size_t n = samples.size();
    std::vector<std::complex<float>> x(samples.begin(), samples.end());
    // Bit-reversed order, then butterflies of growing length.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(length);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<float> even = x[start + k];
                const std::complex<float> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
    // A real input's spectrum mirrors itself above n/2, so only bins 0 .. n/2 are kept: 2048
    // samples give 1025 magnitudes.
    std::vector<float> magnitudes(n / 2 + 1);
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::abs(x[k]);
    return magnitudes;
}

}  // namespace dw::audio
