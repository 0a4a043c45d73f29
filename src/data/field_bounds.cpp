#include "data/field_bounds.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/record_reader.h"
#include "core/report_log.h"

namespace {

// The record's class as the source names it.
std::string RecordName(const std::type_info& record) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(record.name(), nullptr, nullptr, &status),
                                                     std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(record.name());
}

// Every value a row holds is a whole number but a double's, which a note gives in full.
std::string ValueText(double value) {
  char text[40];
  if (value != value) return "not a number";
  if (value == std::trunc(value) && std::fabs(value) < 1e18) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.17g", value);
  }
  return text;
}

}  // namespace

void ReportHeldValue(const std::type_info& record, std::string_view field, double read, double held,
                     const char* why) {
  const std::string file = RecordReader::NameBeingRead();
  const std::string where = RecordName(record) + "." + std::string(field);
  const std::string line = (file.empty() ? std::string() : file + ": ") + where + " " + ValueText(read) +
                           " is held to " + ValueText(held) + ": " + why;
  LogOnce(file + "|" + where, line);
}
