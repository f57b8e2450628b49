// Fuzzes the reader of the town's history file: raw bytes, and the bytes
// after a valid header so that the record checks are reached. Whatever is
// kept must be a history the chart can draw, and must read back the same
// after it is written again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "town_state/town_history.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRead(const HISTORY_READ& read) {
  for (size_t i = 0; i < read.years.size(); ++i) {
    const HISTORY_YEAR& y = read.years[i];
    Check(y.year >= 1966 && y.year <= 2016 && y.tax_rate >= 1 && y.tax_rate <= 20);
    Check(y.ordinance >= -1 && y.tile >= -1 && y.tile <= 99);
    Check(strnlen(y.building, sizeof y.building) < sizeof y.building);
    if (i > 0) Check(y.year > read.years[i - 1].year);
  }
  const std::string again = EncodeHistory(read.years);
  const HISTORY_READ reread = DecodeHistory(again.data(), again.size());
  Check(reread.damaged == 0 && !reread.cut_off && !reread.bad_header && !reread.newer);
  Check(reread.years.size() == read.years.size());
  for (size_t i = 0; i < read.years.size(); ++i) {
    Check(reread.years[i].year == read.years[i].year);
    Check(reread.years[i].money == read.years[i].money);
    Check(std::strcmp(reread.years[i].building, read.years[i].building) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  CheckRead(DecodeHistory(bytes, size));

  std::string framed = EncodeHistory({});
  framed.append(bytes, size);
  CheckRead(DecodeHistory(framed.data(), framed.size()));
  return 0;
}
