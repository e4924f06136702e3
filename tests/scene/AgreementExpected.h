// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_AGREEMENTEXPECTED_H
#define SELVARO_TESTS_AGREEMENTEXPECTED_H

// What the scene must show after 10^4, 10^5 and 10^6 steps through each of
// the agreement test's layouts, on every platform and with either
// arithmetic: recorded once from the x87 long double, which MPFR agreed with
// bit for bit at every step. A hash covers every stored angle and position
// of the run up to the mark.

#include "Scene.h"

#include <cstdint>

namespace selvaro {

struct AgreementResult {
    std::uint64_t hash;
    int erdeLeft, erdeTop, mondLeft, mondTop;
    friend constexpr bool operator==(const AgreementResult &, const AgreementResult &) = default;
};

inline constexpr int AgreementMarks = 3;
inline constexpr long agreementSteps[AgreementMarks] = {10000, 100000, 1000000};

struct AgreementLayout {
    int frame;
    int cw, ch;
    AgreementResult results[AgreementMarks];
};

// The smallest area, odd and even widths and heights, the design size and its
// odd neighbour, and the largest screens a classroom is likely to have.
// clang-format off
inline constexpr AgreementLayout agreementLayouts[] = {
    {FrameSonne, 2, 2,
     {{0x58b86c7fc52a7971ULL, -51, -17, -50, -17},
      {0x21786ce832c75dd7ULL, -51, -17, -50, -17},
      {0xe5c42bda23299803ULL, -51, -17, -50, -17}}},
    {FrameErde, 2, 2,
     {{0x51efcd3cd009c0e6ULL, -14, -23, 7, 1},
      {0xd78caefd5d162230ULL, -14, -23, 7, 1},
      {0xb021194cae943b24ULL, -14, -23, 7, 1}}},
    {FrameSonne, 3, 5,
     {{0x76a70b7f3e850a2fULL, -49, -16, -48, -16},
      {0xd3bf20aad6407df5ULL, -49, -16, -48, -16},
      {0xd77686e6be158e89ULL, -49, -16, -48, -16}}},
    {FrameErde, 7, 4,
     {{0xa23ccbed8fd60461ULL, -11, -22, 10, 1},
      {0x1e523d597601481bULL, -11, -22, 10, 1},
      {0xdaa42b6f33af9b07ULL, -11, -22, 10, 1}}},
    {FrameSonne, 792, 554,
     {{0xd1634c5bdc8ca08eULL, 561, 220, 535, 187},
      {0x8375ee432ba750b4ULL, 561, 220, 535, 187},
      {0xb96f936f94775aacULL, 561, 220, 535, 187}}},
    {FrameErde, 792, 554,
     {{0x0bf6633c5ba40ab4ULL, 381, 252, 260, 106},
      {0x0c9b6d302b71de66ULL, 381, 252, 260, 106},
      {0x660ce713d9484352ULL, 381, 252, 260, 106}}},
    {FrameSonne, 793, 555,
     {{0xab1ec88c627ee7d2ULL, 562, 220, 536, 187},
      {0xa5030ef360230cbcULL, 562, 220, 536, 187},
      {0xf93c458d325ad11cULL, 562, 220, 536, 187}}},
    {FrameErde, 793, 553,
     {{0x0bf6633c5ba40ab4ULL, 381, 252, 260, 106},
      {0x0c9b6d302b71de66ULL, 381, 252, 260, 106},
      {0x660ce713d9484352ULL, 381, 252, 260, 106}}},
    {FrameSonne, 1365, 767,
     {{0x6d2682e9ac5e6d14ULL, 932, 311, 895, 265},
      {0x13724accb00ce5e6ULL, 932, 311, 895, 265},
      {0x8238f1614a53d14eULL, 932, 311, 895, 265}}},
    {FrameErde, 1920, 1080,
     {{0x000a13c07fabaa68ULL, 945, 515, 689, 208},
      {0x133fb16d7b0cbac6ULL, 945, 515, 689, 208},
      {0x3fbf353a654c1972ULL, 945, 515, 689, 208}}},
    {FrameSonne, 2999, 1999,
     {{0x8ac02838dc83e5b8ULL, 2234, 842, 2134, 721},
      {0x9e89a1385623fb9eULL, 2234, 842, 2134, 721},
      {0xd14d1e5317a9d836ULL, 2234, 842, 2134, 721}}},
    {FrameErde, 3000, 2000,
     {{0xa834672e105fe9deULL, 1485, 975, 993, 386},
      {0x4e273925b83047e8ULL, 1485, 975, 993, 386},
      {0x59aa81681dca421cULL, 1485, 975, 993, 386}}},
    {FrameSonne, 3000, 2000,
     {{0xbcb92c34d51cefedULL, 2234, 843, 2133, 721},
      {0x266988029cd1cf6bULL, 2234, 843, 2133, 721},
      {0xf9f7dafa9a715dbbULL, 2234, 843, 2133, 721}}},
};
// clang-format on

} // namespace selvaro

#endif
