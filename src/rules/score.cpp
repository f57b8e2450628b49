/*
 * Sums the points of each threshold reached (inclusive): economy 1000 with population 4999 scores
 * 10.
 */
#include "rules/score.h"

int EvaluationScore(int32_t economy_points, int32_t population) {
  int score = 0;
  for (const SCORE_THRESHOLD& row : kEconomyThresholds) {
    if (economy_points >= row.threshold) score += row.points;
  }
  for (const SCORE_THRESHOLD& row : kPopulationThresholds) {
    if (population >= row.threshold) score += row.points;
  }
  return score;
}
