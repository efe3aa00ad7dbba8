#pragma once

#include <functional>
#include <string>
#include <string_view>

// The model tells the user about a failure once, through this sink; the program decides how
// (a message box in the window, stderr in the command line, a recorder in tests).
using ReportSink = std::function<void(const std::string& message)>;

// Installs a sink for the calling thread and returns the one it replaces. The default writes to
// stderr.
ReportSink SetReportSink(ReportSink sink);
void Report(std::string_view message);

// Installs a sink for the lifetime of the object, then puts the previous one back.
class ScopedReportSink {
public:
  explicit ScopedReportSink(ReportSink sink);
  ~ScopedReportSink();
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;

private:
  ReportSink previous;
};

namespace messages {
inline constexpr std::string_view NoInputStream = "No input stream was provided.";
inline constexpr std::string_view NoOutputStream = "No output stream was provided.";
inline constexpr std::string_view NotAClassFile = "Not a Class File!";
inline constexpr std::string_view InconsistentPoolReference = "Inconsistent reference to Constant Pool.";
inline constexpr std::string_view UnexpectedEnd = "Unexpected end of file.";
inline constexpr std::string_view NestedTooDeep = "Attributes are nested too deeply.";
}  // namespace messages
