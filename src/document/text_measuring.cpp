/*
 * Scans a class's constant pool for a Methodref to one of the listed measuring methods, matched by
 * owner and name whatever the descriptor. The first match answers true, and a class without a pool
 * measures nothing.
 */
#include "document/text_measuring.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "analysis/member_refs.h"
#include "classfile/class_file.h"

namespace {
using Method = std::pair<std::string_view, std::string_view>;  // owner, name

constexpr Method Measures[] = {{"javax.microedition.lcdui.Font", "stringWidth"},
                               {"javax.microedition.lcdui.Font", "substringWidth"},
                               {"javax.microedition.lcdui.Font", "charsWidth"},
                               {"java.awt.FontMetrics", "stringWidth"}};
}  // namespace

bool MeasuresText(const ClassFile& cls) {
  if (!cls.pool) return false;
  const ConstantPool& pool = *cls.pool;
  for (int32_t index = 1; index < pool.getCount(); ++index) {
    // Other pool entries are skipped without being resolved, so field and interface references
    // never match.
    if (!pool.getEntryAs<RefCpInfo>(index, tags::Methodref)) continue;
    const std::optional<MemberRef> ref = ResolveMemberRef(pool, index);
    if (ref && std::ranges::find(Measures, Method(ref->owner, ref->name)) != std::end(Measures)) return true;
  }
  return false;
}
