/*
 * Holds a fixed table that says, for calls of well-known Java ME, desktop and core library
 * methods, which argument position takes a string and what the callee does with it. FindCallRule
 * indexes the table by owner and method name on its first call, keeping each pair's rules in table
 * order so the first row whose argument matches wins. A row for the named class is tried before
 * the rows with an empty owner, which stand for a method of that name on any class. CallRules
 * hands out the whole table unindexed.
 */
#include "analysis/call_rules.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// One-letter aliases for the Role values, so that each table row fits on one line and reads owner,
// method, argument position, role.
constexpr Role T = Role::Text, X = Role::Technical, C = Role::Carries, D = Role::Debug, K = Role::Compared;
// Rows holding this accept a string at any position, the receiver included, because Matches
// accepts AnyArgument before it compares positions.
constexpr int Any = AnyArgument;

// The JVM names every constructor <init>, so constructor rows use this as their method name and
// match calls such as new Label(...).
constexpr std::string_view Init = "<init>";

// Only string-typed parameters can receive a literal, so `Any` on a constructor or method whose
// string parameters all play the same part is exact.
constexpr CallRule Rules[] = {
    // Java ME drawing and screens.
    {"javax.microedition.lcdui.Graphics", "drawString", 0, T},
    {"javax.microedition.lcdui.Graphics", "drawSubstring", 0, T},
    {"javax.microedition.lcdui.Graphics", "drawChars", 0, T},
    {"javax.microedition.lcdui.Font", "stringWidth", 0, T},
    {"javax.microedition.lcdui.Font", "substringWidth", 0, T},
    {"javax.microedition.lcdui.Font", "charsWidth", 0, T},
    {"javax.microedition.lcdui.Alert", Init, Any, T},
    {"javax.microedition.lcdui.Alert", "setString", 0, T},
    {"javax.microedition.lcdui.Form", Init, 0, T},
    {"javax.microedition.lcdui.Form", "append", 0, T},
    {"javax.microedition.lcdui.Form", "insert", 1, T},
    {"javax.microedition.lcdui.Command", Init, Any, T},
    {"javax.microedition.lcdui.StringItem", Init, Any, T},
    {"javax.microedition.lcdui.StringItem", "setText", 0, T},
    {"javax.microedition.lcdui.TextField", Init, Any, T},
    {"javax.microedition.lcdui.TextField", "setString", 0, T},
    {"javax.microedition.lcdui.TextBox", Init, Any, T},
    {"javax.microedition.lcdui.TextBox", "setString", 0, T},
    {"javax.microedition.lcdui.List", Init, 0, T},
    {"javax.microedition.lcdui.List", "append", 0, T},
    {"javax.microedition.lcdui.List", "insert", 1, T},
    {"javax.microedition.lcdui.List", "set", 1, T},
    {"javax.microedition.lcdui.ChoiceGroup", Init, 0, T},
    {"javax.microedition.lcdui.ChoiceGroup", "append", 0, T},
    {"javax.microedition.lcdui.ChoiceGroup", "insert", 1, T},
    {"javax.microedition.lcdui.ChoiceGroup", "set", 1, T},
    {"javax.microedition.lcdui.Gauge", Init, 0, T},
    {"javax.microedition.lcdui.DateField", Init, 0, T},
    {"javax.microedition.lcdui.ImageItem", Init, Any, T},
    {"javax.microedition.lcdui.Ticker", Init, 0, T},
    {"javax.microedition.lcdui.Ticker", "setString", 0, T},
    {"", "setTitle", 0, T},
    {"", "setLabel", 0, T},
    {"", "setText", 0, T},
    {"", "setToolTipText", 0, T},

    // Desktop drawing and widgets.
    {"java.awt.Graphics", "drawString", 0, T},
    {"java.awt.Graphics2D", "drawString", 0, T},
    {"java.awt.Graphics", "drawChars", 0, T},
    {"java.awt.FontMetrics", "stringWidth", 0, T},
    {"java.awt.Label", Init, 0, T},
    {"java.awt.Button", Init, 0, T},
    {"java.awt.Checkbox", Init, 0, T},
    {"java.awt.Menu", Init, 0, T},
    {"java.awt.MenuItem", Init, 0, T},
    {"java.awt.Frame", Init, 0, T},
    {"java.awt.Dialog", Init, 1, T},
    {"javax.swing.JLabel", Init, 0, T},
    {"javax.swing.JButton", Init, 0, T},
    {"javax.swing.JToggleButton", Init, 0, T},
    {"javax.swing.JCheckBox", Init, 0, T},
    {"javax.swing.JRadioButton", Init, 0, T},
    {"javax.swing.JMenu", Init, 0, T},
    {"javax.swing.JMenuItem", Init, 0, T},
    {"javax.swing.JFrame", Init, 0, T},
    {"javax.swing.JDialog", Init, 1, T},
    {"javax.swing.JOptionPane", "showMessageDialog", Any, T},
    {"javax.swing.JOptionPane", "showConfirmDialog", Any, T},
    {"javax.swing.JOptionPane", "showInputDialog", Any, T},
    {"javax.swing.JOptionPane", "showOptionDialog", Any, T},
    {"javax.swing.BorderFactory", "createTitledBorder", Any, T},

    // Resources, files and classes.
    {"java.lang.Class", "getResourceAsStream", 0, X},
    {"java.lang.Class", "getResource", 0, X},
    {"java.lang.Class", "forName", 0, X},
    {"java.lang.ClassLoader", "getResourceAsStream", 0, X},
    {"java.lang.ClassLoader", "getResource", 0, X},
    {"java.lang.ClassLoader", "loadClass", 0, X},
    {"javax.microedition.lcdui.Image", "createImage", 0, X},
    {"javax.microedition.media.Manager", "createPlayer", Any, X},
    {"javax.microedition.media.Player", "getControl", 0, X},
    {"javax.microedition.m3g.Loader", "load", 0, X},
    {"javax.microedition.io.Connector", "open", 0, X},
    {"javax.microedition.io.Connector", "openInputStream", 0, X},
    {"javax.microedition.io.Connector", "openDataInputStream", 0, X},
    {"javax.microedition.io.Connector", "openOutputStream", 0, X},
    {"javax.microedition.io.Connector", "openDataOutputStream", 0, X},
    {"java.io.File", Init, Any, X},
    {"java.io.FileInputStream", Init, 0, X},
    {"java.io.FileOutputStream", Init, 0, X},
    {"java.io.FileReader", Init, 0, X},
    {"java.io.FileWriter", Init, 0, X},
    {"javax.imageio.ImageIO", "read", 0, X},
    // Requests a game sends: header names and values, and the method.
    {"javax.microedition.io.HttpConnection", "setRequestProperty", Any, X},
    {"javax.microedition.io.HttpConnection", "setRequestMethod", 0, X},
    {"java.net.URLConnection", "setRequestProperty", Any, X},
    {"java.net.HttpURLConnection", "setRequestProperty", Any, X},
    {"java.net.HttpURLConnection", "setRequestMethod", 0, X},
    // Record stores.
    {"javax.microedition.rms.RecordStore", "openRecordStore", Any, X},
    {"javax.microedition.rms.RecordStore", "deleteRecordStore", 0, X},
    // Properties and platform requests.
    {"", "getAppProperty", 0, X},
    {"", "platformRequest", 0, X},
    {"java.lang.System", "getProperty", 0, X},
    {"java.util.Properties", "getProperty", 0, X},
    {"java.util.Properties", "setProperty", 0, X},
    {"java.util.ResourceBundle", "getBundle", 0, X},
    {"java.util.ResourceBundle", "getString", 0, X},
    // Keys of tables: the key alone; the value may well be shown.
    {"java.util.Hashtable", "get", 0, X},
    {"java.util.Hashtable", "put", 0, X},
    {"java.util.Hashtable", "containsKey", 0, X},
    {"java.util.Hashtable", "remove", 0, X},
    {"java.util.HashMap", "get", 0, X},
    {"java.util.HashMap", "put", 0, X},
    {"java.util.HashMap", "containsKey", 0, X},
    {"java.util.Map", "get", 0, X},
    {"java.util.Map", "put", 0, X},
    {"java.util.Map", "containsKey", 0, X},
    // Texts the game parses or that name an encoding.
    {"java.lang.Integer", "parseInt", 0, X},
    {"java.lang.Integer", "valueOf", 0, X},
    {"java.lang.String", "getBytes", 0, X},
    {"java.lang.String", Init, 1, X},  // new String(bytes, "UTF-8")
    {"java.lang.String", Init, 3, X},  // new String(bytes, offset, length, "UTF-8")
    {"java.io.InputStreamReader", Init, 1, X},
    {"java.io.OutputStreamWriter", Init, 1, X},
    // Texts compared with what the game or the phone holds: a key, a command's label, a key name.
    {"java.lang.String", "equals", Any, K},
    {"java.lang.String", "equalsIgnoreCase", Any, K},
    {"java.lang.String", "compareTo", Any, K},
    {"java.lang.String", "startsWith", Any, K},
    {"java.lang.String", "endsWith", Any, K},
    {"java.lang.String", "indexOf", 0, X},
    {"java.lang.String", "lastIndexOf", 0, X},
    // Records' generated methods name their components.
    {"java.lang.runtime.ObjectMethods", "bootstrap", Any, X},

    // The console and exceptions.
    {"java.io.PrintStream", "print", 0, D},
    {"java.io.PrintStream", "println", 0, D},
    {"java.io.PrintStream", "printf", Any, D},
    {"java.lang.Throwable", Init, 0, D},
    {"java.lang.Exception", Init, 0, D},
    {"java.lang.RuntimeException", Init, 0, D},
    {"java.lang.Error", Init, 0, D},
    {"java.lang.IllegalArgumentException", Init, 0, D},
    {"java.lang.IllegalStateException", Init, 0, D},
    {"java.lang.NullPointerException", Init, 0, D},
    {"java.lang.ArithmeticException", Init, 0, D},
    {"java.lang.ClassCastException", Init, 0, D},
    {"java.lang.IndexOutOfBoundsException", Init, 0, D},
    {"java.lang.ArrayIndexOutOfBoundsException", Init, 0, D},
    {"java.lang.UnsupportedOperationException", Init, 0, D},
    {"java.lang.SecurityException", Init, 0, D},
    {"java.lang.AssertionError", Init, 0, D},
    {"java.io.IOException", Init, 0, D},
    {"java.io.EOFException", Init, 0, D},
    {"javax.microedition.rms.RecordStoreException", Init, 0, D},
    {"javax.microedition.media.MediaException", Init, 0, D},
    {"javax.microedition.midlet.MIDletStateChangeException", Init, 0, D},

    // Values that carry the string on.
    {"java.lang.StringBuffer", Init, 0, C},
    {"java.lang.StringBuffer", "append", Any, C},
    {"java.lang.StringBuffer", "insert", Any, C},
    {"java.lang.StringBuffer", "toString", Receiver, C},
    {"java.lang.StringBuilder", Init, 0, C},
    {"java.lang.StringBuilder", "append", Any, C},
    {"java.lang.StringBuilder", "insert", Any, C},
    {"java.lang.StringBuilder", "toString", Receiver, C},
    {"java.lang.String", Init, 0, C},
    {"java.lang.String", "valueOf", 0, C},
    {"java.lang.String", "concat", Any, C},
    {"java.lang.String", "toString", Receiver, C},
    {"java.lang.String", "toUpperCase", Receiver, C},
    {"java.lang.String", "toLowerCase", Receiver, C},
    {"java.lang.String", "trim", Receiver, C},
    {"java.lang.String", "toCharArray", Receiver, C},
    {"java.lang.String", "format", 0, C},
    {"java.text.MessageFormat", "format", 0, C},
    {"java.lang.invoke.StringConcatFactory", "makeConcatWithConstants", Any, C},
    {"java.lang.invoke.StringConcatFactory", "makeConcat", Any, C},
};

// A caller asking with Receiver (-1) finds Receiver rows and Any rows. A caller asking with
// AnyArgument (-2) finds only Any rows, since those are the only rows that hold -2.
bool Matches(const CallRule& rule, int argument) {
  return rule.argument == AnyArgument || rule.argument == argument;
}
}  // namespace

// The table in its written order. The span stays valid for the whole run because Rules has static
// storage.
std::span<const CallRule> CallRules() { return Rules; }

// Every call of a game's code is looked up, most of them calls no rule names: the rules are
// reached by owner and name, each pair's rules in the table's order.
const CallRule* FindCallRule(std::string_view owner, std::string_view name, int argument) {
  using Key = std::pair<std::string_view, std::string_view>;
  // The standard library has no std::hash for std::pair, so the key needs its own hash. This one
  // mixes the two string hashes by multiplying the first by 31 and adding the second.
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      const std::hash<std::string_view> hash;
      return hash(key.first) * 31 + hash(key.second);
    }
  };
  // Built on the first call and kept for the program's life. C++ runs a local static's initializer
  // exactly once, even when first calls are concurrent, and the pointers into Rules stay valid
  // because the table is static.
  static const std::unordered_map<Key, std::vector<const CallRule*>, KeyHash> byOwnerAndName = [] {
    std::unordered_map<Key, std::vector<const CallRule*>, KeyHash> rules;
    // Pushing in table order keeps each pair's rows in that order, and that order decides
    // overlaps. java.lang.String <init> holds argument 1 (Technical), then 3 (Technical), then 0
    // (Carries). So a string at argument 1 of new String(bytes, enc) is Technical, while one at
    // argument 0 of new String(s) is Carries.
    for (const CallRule& rule : Rules) rules[{rule.owner, rule.name}].push_back(&rule);
    return rules;
  }();
  // Returns the first row of the pair (anyOf, name), in table order, whose argument matches. It
  // returns null when the pair has no rows or when none of them takes this argument.
  const auto first = [&](std::string_view anyOf) -> const CallRule* {
    const auto named = byOwnerAndName.find({anyOf, name});
    if (named == byOwnerAndName.end()) return nullptr;
    const auto found = std::find_if(named->second.begin(), named->second.end(),
                                    [&](const CallRule* rule) { return Matches(*rule, argument); });
    return found == named->second.end() ? nullptr : *found;
  };
  // The named class is tried first, and the empty-owner rows apply when it has no row for this
  // name and argument. Example: owner "Menu" with setTitle at argument 0 has no own pair, so it
  // gets the any-class setTitle row, role Text. java.lang.String <init> at argument 2 finds the
  // String pair but no matching position, then finds no empty-owner <init> pair, and returns null.
  const CallRule* own = first(owner);
  return own ? own : first({});
}
