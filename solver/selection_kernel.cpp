#include "selection_kernel.h"

#include "choice_rows.h"
#include "float_bits.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestro {

namespace {
constexpr std::size_t groupSize = 8;
constexpr std::size_t groupsPerBlock = ChoiceRows::blockSize / groupSize;
static_assert(ChoiceRows::blockSize == 64,
              "a block is eight groups of eight, and its matches fill one 64-bit word");

float unvisitedValue(const float* values, const std::uint8_t* mask, std::size_t k) {
    return mask[k] != 0 ? values[k] : 0.0f;
}

// Eight float lanes over the block, as the vector kernel adds them: lane l takes the nodes
// l, l + 8, ..., so no path has more than eight float additions.
double portableBlockSum(const float* block, const std::uint8_t* mask) {
    float lanes[groupSize] = {};
    for (std::size_t g = 0; g < groupsPerBlock; ++g) {
        for (std::size_t l = 0; l < groupSize; ++l) {
            lanes[l] = lanes[l] + unvisitedValue(block, mask, g * groupSize + l);
        }
    }
    double sum = 0.0;
    for (float lane : lanes) {
        sum = sum + static_cast<double>(lane);
    }
    return sum;
}

void portableBlockSums(const float* row, const std::uint8_t* mask, const std::uint32_t* blockList,
                       std::size_t count, double* sums) {
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t first = blockList[c] * ChoiceRows::blockSize;
        sums[c] = portableBlockSum(row + first, mask + first);
    }
}

float portableBlockMaximum(const float* block, const std::uint8_t* mask) {
    float max = 0.0f;
    for (std::size_t k = 0; k < ChoiceRows::blockSize; ++k) {
        max = std::max(max, unvisitedValue(block, mask, k));
    }
    return max;
}

void portableGroupSums(const float* block, const std::uint8_t* mask, double* sums) {
    for (std::size_t g = 0; g < groupsPerBlock; ++g) {
        double sum = 0.0;
        for (std::size_t l = 0; l < groupSize; ++l) {
            sum = sum + static_cast<double>(unvisitedValue(block, mask, g * groupSize + l));
        }
        sums[g] = sum;
    }
}

std::uint64_t portableMatches(const float* block, const std::uint8_t* mask, float value) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < ChoiceRows::blockSize; ++k) {
        bits |= static_cast<std::uint64_t>(mask[k] != 0 && block[k] == value) << k;
    }
    return bits;
}

void portableRowSummary(const float* row, std::size_t blocks, float* maxima, double* sums) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const float* block = row + b * ChoiceRows::blockSize;
        float lanes[groupSize] = {};
        float max = 0.0f;
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            for (std::size_t l = 0; l < groupSize; ++l) {
                lanes[l] = lanes[l] + block[g * groupSize + l];
                max = std::max(max, block[g * groupSize + l]);
            }
        }
        double sum = 0.0;
        for (float lane : lanes) {
            sum = sum + static_cast<double>(lane);
        }
        maxima[b] = max;
        sums[b] = sum;
    }
}

ProductRowScan portableProductRow(const double* trails, const double* heuristics, std::size_t n,
                                  bool trailIsFactor, double* row) {
    std::uint64_t nanTrail = 0;
    std::uint64_t nonFinite = 0;
    std::uint64_t negative = 0;
    double largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double v = (trailIsFactor ? trails[j] : 1.0) * heuristics[j];
        row[j] = v;
        nanTrail |= float_bits::nan(trails[j]);
        nonFinite |= float_bits::nonFinite(v);
        negative |= float_bits::negative(v);
        largest = v > largest ? v : largest;
    }
    return ProductRowScan{nanTrail != 0, nonFinite != 0, negative != 0, largest};
}

constexpr SelectionKernel portableKernel{portableBlockSums,  portableBlockMaximum,
                                         portableGroupSums,  portableRowSummary,
                                         portableProductRow, portableMatches};

#if defined(__x86_64__)
// The eight floats of a group with placed nodes cleared: the mask bytes 0xFF / 0 widen to all
// ones / all zeros.
__attribute__((target("avx2"))) inline __m256 unvisitedGroup(const float* values,
                                                             const std::uint8_t* mask) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask));
    const __m256 keep = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(bytes));
    return _mm256_and_ps(_mm256_loadu_ps(values), keep);
}

// The four doubles of the widened halves of v, added in a tree.
__attribute__((target("avx2"))) inline double widenedSum(__m256 v) {
    const __m256d halves = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)),
                                         _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)));
    const __m128d pair =
        _mm_add_pd(_mm256_castpd256_pd128(halves), _mm256_extractf128_pd(halves, 1));
    return _mm_cvtsd_f64(_mm_add_sd(pair, _mm_unpackhi_pd(pair, pair)));
}

__attribute__((target("avx2"))) inline float largestLane(__m256 v) {
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    return _mm_cvtss_f32(half);
}

__attribute__((target("avx2"))) void avx2BlockSums(const float* row, const std::uint8_t* mask,
                                                   const std::uint32_t* blockList,
                                                   std::size_t count, double* sums) {
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t first = blockList[c] * ChoiceRows::blockSize;
        __m256 lanes = _mm256_setzero_ps();
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            const std::size_t k = first + g * groupSize;
            lanes = _mm256_add_ps(lanes, unvisitedGroup(row + k, mask + k));
        }
        sums[c] = widenedSum(lanes);
    }
}

__attribute__((target("avx2"))) float avx2BlockMaximum(const float* block,
                                                       const std::uint8_t* mask) {
    __m256 max = _mm256_setzero_ps();
    for (std::size_t g = 0; g < groupsPerBlock; ++g) {
        max = _mm256_max_ps(max, unvisitedGroup(block + g * groupSize, mask + g * groupSize));
    }
    return largestLane(max);
}

// Four groups at once by horizontal additions: sums[g] of the four groups from first, in float
// with three additions on any path, then widened.
__attribute__((target("avx2"))) inline void avx2FourGroupSums(const float* block,
                                                              const std::uint8_t* mask,
                                                              double* sums) {
    const __m256 first = _mm256_hadd_ps(unvisitedGroup(block, mask),
                                        unvisitedGroup(block + groupSize, mask + groupSize));
    const __m256 second =
        _mm256_hadd_ps(unvisitedGroup(block + 2 * groupSize, mask + 2 * groupSize),
                       unvisitedGroup(block + 3 * groupSize, mask + 3 * groupSize));
    const __m256 pairs = _mm256_hadd_ps(first, second);
    const __m128 four = _mm_add_ps(_mm256_castps256_ps128(pairs), _mm256_extractf128_ps(pairs, 1));
    _mm256_storeu_pd(sums, _mm256_cvtps_pd(four));
}

__attribute__((target("avx2"))) void avx2GroupSums(const float* block, const std::uint8_t* mask,
                                                   double* sums) {
    for (std::size_t g = 0; g < groupsPerBlock; g += 4) {
        avx2FourGroupSums(block + g * groupSize, mask + g * groupSize, sums + g);
    }
}

__attribute__((target("avx2"))) std::uint64_t avx2Matches(const float* block,
                                                          const std::uint8_t* mask, float value) {
    const __m256 target = _mm256_set1_ps(value);
    std::uint64_t bits = 0;
    for (std::size_t g = 0; g < groupsPerBlock; ++g) {
        const std::size_t k = g * groupSize;
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + k));
        const __m256 keep = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(bytes));
        const __m256 equal = _mm256_cmp_ps(_mm256_loadu_ps(block + k), target, _CMP_EQ_OQ);
        const auto group = static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_and_ps(equal, keep)));
        bits |= group << k;
    }
    return bits;
}

__attribute__((target("avx2"))) void avx2RowSummary(const float* row, std::size_t blocks,
                                                    float* maxima, double* sums) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const float* block = row + b * ChoiceRows::blockSize;
        __m256 lanes = _mm256_setzero_ps();
        __m256 max = _mm256_setzero_ps();
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            const __m256 values = _mm256_loadu_ps(block + g * groupSize);
            lanes = _mm256_add_ps(lanes, values);
            max = _mm256_max_ps(max, values);
        }
        sums[b] = widenedSum(lanes);
        maxima[b] = largestLane(max);
    }
}

__attribute__((target("avx2"))) ProductRowScan avx2ProductRow(const double* trails,
                                                              const double* heuristics,
                                                              std::size_t n, bool trailIsFactor,
                                                              double* row) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffll));
    const __m256d infinity = _mm256_set1_pd(__builtin_inf());
    const __m256d zero = _mm256_setzero_pd();
    __m256d nanTrail = zero;
    __m256d nonFinite = zero;
    __m256d negative = zero;
    __m256d largest = zero;
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256d trail = _mm256_loadu_pd(trails + j);
        const __m256d v =
            _mm256_mul_pd(trailIsFactor ? trail : one, _mm256_loadu_pd(heuristics + j));
        _mm256_storeu_pd(row + j, v);
        nanTrail = _mm256_or_pd(nanTrail, _mm256_cmp_pd(trail, trail, _CMP_UNORD_Q));
        nonFinite = _mm256_or_pd(
            nonFinite, _mm256_cmp_pd(_mm256_and_pd(v, magnitude), infinity, _CMP_NLT_UQ));
        negative = _mm256_or_pd(negative, _mm256_cmp_pd(v, zero, _CMP_LT_OQ));
        largest = _mm256_max_pd(v, largest);
    }
    const ProductRowScan tail = portableProductRow(trails + j, heuristics + j, n - j,
                                                   trailIsFactor, row + j);
    double lanes[4];
    _mm256_storeu_pd(lanes, largest);
    double max = tail.largest;
    for (double lane : lanes) {
        max = lane > max ? lane : max;
    }
    return ProductRowScan{tail.nanTrail || _mm256_movemask_pd(nanTrail) != 0,
                          tail.nonFinite || _mm256_movemask_pd(nonFinite) != 0,
                          tail.negative || _mm256_movemask_pd(negative) != 0, max};
}

constexpr SelectionKernel avx2Kernel{avx2BlockSums,  avx2BlockMaximum, avx2GroupSums,
                                     avx2RowSummary, avx2ProductRow,   avx2Matches};
#endif

} // namespace

bool kernelAvailable(KernelKind kind) {
#if defined(__x86_64__)
    if (kind == KernelKind::avx2) {
        return __builtin_cpu_supports("avx2");
    }
#endif
    return kind == KernelKind::portable;
}

// A kernel that this machine cannot run is never returned: the portable one stands in for it.
const SelectionKernel& selectionKernel(KernelKind kind) {
#if defined(__x86_64__)
    if (kind == KernelKind::avx2 && kernelAvailable(kind)) {
        return avx2Kernel;
    }
#else
    static_cast<void>(kind);
#endif
    return portableKernel;
}

KernelKind fastestKernel() {
    return kernelAvailable(KernelKind::avx2) ? KernelKind::avx2 : KernelKind::portable;
}

} // namespace kestro
