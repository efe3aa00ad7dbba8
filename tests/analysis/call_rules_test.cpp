/*
 * Checks the call rule table: the role FindCallRule gives for a class, method and argument
 * position, the rules that match any class by method name alone, and that the table never holds
 * two rules for one argument.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "analysis/call_rules.h"

namespace {
// Maps a rule to a short word so that a mismatch prints readably; null means no rule applies, and
// a role outside the switch gives an empty string.
std::string Describe(const CallRule* rule) {
  if (!rule) return "none";
  switch (rule->role) {
    case Role::Text: return "text";
    case Role::Technical: return "technical";
    case Role::Carries: return "carries";
    case Role::Debug: return "debug";
    case Role::Compared: return "compared";
  }
  return "";
}

TEST(CallRules, ArgumentPositionSelectsTheRule) {
  EXPECT_EQ(Describe(FindCallRule("java.util.Hashtable", "put", 0)), "technical");
  // Only the key of put has a rule; the value gets none.
  EXPECT_EQ(Describe(FindCallRule("java.util.Hashtable", "put", 1)), "none");
  EXPECT_EQ(Describe(FindCallRule("java.lang.StringBuffer", "toString", Receiver)), "carries");
  EXPECT_EQ(Describe(FindCallRule("java.lang.String", "<init>", 0)), "carries");
  EXPECT_EQ(Describe(FindCallRule("java.lang.String", "<init>", 1)), "technical");
  EXPECT_EQ(Describe(FindCallRule("java.lang.String", "<init>", 3)), "technical");  // the charset after offset and length
  EXPECT_EQ(Describe(FindCallRule("javax.microedition.io.HttpConnection", "setRequestProperty", 1)), "technical");
  EXPECT_EQ(Describe(FindCallRule("javax.microedition.io.HttpConnection", "setRequestMethod", 0)), "technical");
  EXPECT_EQ(Describe(FindCallRule("java.net.HttpURLConnection", "setRequestMethod", 0)), "technical");
  EXPECT_EQ(Describe(FindCallRule("javax.microedition.lcdui.Alert", "<init>", 1)), "text");
  EXPECT_EQ(Describe(FindCallRule("java.io.PrintStream", "println", 0)), "debug");
  EXPECT_EQ(Describe(FindCallRule("java.lang.String", "equals", Receiver)), "compared");
  EXPECT_EQ(Describe(FindCallRule("java.lang.String", "indexOf", Receiver)), "none");
}

// setTitle and getAppProperty match on classes named just a and b, while drawString gets no rule,
// either on such a class or at argument 1 of Graphics.
TEST(CallRules, InheritedMethodsMatchAnyClassButOnlyByName) {
  EXPECT_EQ(Describe(FindCallRule("a", "setTitle", 0)), "text");
  EXPECT_EQ(Describe(FindCallRule("b", "getAppProperty", 0)), "technical");
  EXPECT_EQ(Describe(FindCallRule("javax.microedition.lcdui.Graphics", "drawString", 1)), "none");
  EXPECT_EQ(Describe(FindCallRule("a", "drawString", 0)), "none");
  EXPECT_EQ(Describe(FindCallRule("java.util.Vector", "get", 0)), "none");
}

// Each owner, name and argument triple must be unique, and a method with an AnyArgument rule must
// have no rule for a single argument as well.
TEST(CallRules, NoTwoRulesClaimTheSameArgument) {
  std::set<std::tuple<std::string_view, std::string_view, int>> seen;
  for (const CallRule& rule : CallRules()) {
    EXPECT_TRUE(seen.insert({rule.owner, rule.name, rule.argument}).second) << rule.owner << "." << rule.name;
  }
  for (const CallRule& rule : CallRules()) {
    if (rule.argument == AnyArgument) continue;
    EXPECT_EQ(seen.count({rule.owner, rule.name, AnyArgument}), 0u) << rule.owner << "." << rule.name;
  }
}
}  // namespace
