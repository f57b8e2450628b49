// The secretary's score of a finished town (0..100): points for each
// threshold of economy points and of population the town has reached. The
// ending shows these rows one by one; the balance tool scores its towns with
// the same rule.
#pragma once

#include <cstdint>

struct SCORE_THRESHOLD {
  int32_t threshold;
  int32_t points;
};

inline constexpr int kEconomyThresholdCount = 5;
inline constexpr SCORE_THRESHOLD kEconomyThresholds[kEconomyThresholdCount] = {
    {500, 5}, {1000, 5}, {2000, 5}, {3500, 5}, {5000, 10}};
inline constexpr int kPopulationThresholdCount = 6;
inline constexpr SCORE_THRESHOLD kPopulationThresholds[kPopulationThresholdCount] = {
    {5000, 10}, {10000, 10}, {20000, 10}, {35000, 10}, {45000, 10}, {60000, 20}};

// The score of a town from its economy points and population.
int EvaluationScore(int32_t economy_points, int32_t population);
