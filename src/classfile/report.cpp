#include "classfile/report.h"

#include <iostream>
#include <utility>

namespace {
// Each thread has its own, so that batch work on several classes at once keeps messages apart.
ReportSink& CurrentSink() {
  static thread_local ReportSink sink = [](const std::string& message) { std::cerr << message << '\n'; };
  return sink;
}
}  // namespace

ReportSink SetReportSink(ReportSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Report(std::string_view message) {
  if (CurrentSink()) CurrentSink()(std::string(message));
}

ScopedReportSink::ScopedReportSink(ReportSink sink) : previous(SetReportSink(std::move(sink))) {}

ScopedReportSink::~ScopedReportSink() { SetReportSink(std::move(previous)); }
