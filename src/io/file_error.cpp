/*
 * Builds Error values about files. SystemFileError takes its reason from strerror of the errno,
 * and FileTypeReason words why a stat mode is not a regular file.
 */
#include "io/file_error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

Error FileError(std::string message, const std::string& where, const std::string& reason, int code) {
  return Error{std::move(message), where + ": " + reason, code};
}

Error SystemFileError(std::string message, const std::string& where, int code) {
  return FileError(std::move(message), where, std::strerror(code), code);
}

std::string FileTypeReason(mode_t mode) {
  // The checks run in this order; a mode that passes none, a regular file included, gets the
  // general sentence.
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  if (S_ISLNK(mode)) return "Is a symbolic link, not a regular file";
  return "Is not a regular file";
}
