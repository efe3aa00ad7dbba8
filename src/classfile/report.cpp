#include "classfile/report.h"

#include <iostream>
#include <utility>

namespace {
ReportSink& CurrentSink() {
  static ReportSink sink = [](const std::string& message) { std::cerr << message << '\n'; };
  return sink;
}
}  // namespace

ReportSink SetReportSink(ReportSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Report(const std::string& message) {
  if (CurrentSink()) CurrentSink()(message);
}

ScopedReportSink::ScopedReportSink(ReportSink sink) : previous(SetReportSink(std::move(sink))) {}

ScopedReportSink::~ScopedReportSink() { SetReportSink(std::move(previous)); }
