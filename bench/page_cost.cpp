// What this machine charges for memory a process touches for the first time: the figures of short
// commands that build tens of megabytes of lists depend on it as much as on their own work.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

int main() {
  constexpr std::size_t bytes = std::size_t{64} << 20;
  constexpr std::size_t page = 4096;
  auto* memory = static_cast<volatile char*>(
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (memory == MAP_FAILED) return 1;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t offset = 0; offset < bytes; offset += page) memory[offset] = 1;
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.2f\n", elapsed.count() / static_cast<double>(bytes / page));
  return 0;
}
