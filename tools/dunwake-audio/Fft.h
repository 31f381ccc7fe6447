#pragma once

// A radix-2 fast Fourier transform over real samples: the magnitude of every frequency bin.

#include <cstddef>
#include <span>
#include <vector>

namespace dw::audio {

// |X[k]| for k = 0 .. n/2 of the n samples (n a power of two).
std::vector<float> FftMagnitudes(std::span<const float> samples);

}  // namespace dw::audio
