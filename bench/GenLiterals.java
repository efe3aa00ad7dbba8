import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;

// Writes NAME.class with LITERALS string literals (String entries, each loaded by an ldc_w in one
// of its static methods) over DISTINCT texts, and NAME.rus translating every one of them, the same
// text always the same way, as a translator does. The pool must hold a String entry per literal, a
// Utf8 entry per text and one per translation, within its 65535 slots.
public final class GenLiterals {
  private static final int MAX_POOL = 65535;
  private static final int PER_METHOD = 4000;
  private static final int FIXED_ENTRIES = 6;

  public static void main(String[] args) throws IOException {
    if (args.length != 4) {
      System.err.println("usage: GenLiterals OUTDIR NAME LITERALS DISTINCT");
      System.exit(2);
    }
    Path dir = Path.of(args[0]);
    String name = args[1];
    int literals = Integer.parseInt(args[2]);
    int distinct = Integer.parseInt(args[3]);
    if (poolCount(literals, distinct) + distinct > MAX_POOL) throw new IllegalArgumentException("pool too large");
    Files.write(dir.resolve(name + ".class"), classBytes(name, literals, distinct));
    Files.write(dir.resolve(name + ".rus"), sideFile(literals, distinct));
    System.out.println(literals + " literals over " + distinct + " texts, pool of "
        + poolCount(literals, distinct) + " slots");
  }

  private static int methods(int literals) { return (literals + PER_METHOD - 1) / PER_METHOD; }

  private static int poolCount(int literals, int distinct) {
    return 1 + FIXED_ENTRIES + methods(literals) + literals + distinct;
  }

  private static String text(int j) {
    return j % 4 == 3 ? "Уровень " + j + ": нажмите 5, чтобы продолжить"
                      : "Level " + j + ": press 5 to continue, score %d";
  }

  private static String translation(int i) {
    return "Перевод " + i + ": нажмите 5, чтобы продолжить игру";
  }

  private static byte[] classBytes(String name, int literals, int distinct) throws IOException {
    ByteArrayOutputStream buffer = new ByteArrayOutputStream();
    DataOutputStream out = new DataOutputStream(buffer);
    out.writeInt(0xCAFEBABE);
    out.writeShort(0);
    out.writeShort(49);
    out.writeShort(poolCount(literals, distinct));
    utf8(out, name);                 // 1
    out.writeByte(7); out.writeShort(1);  // 2 this class
    utf8(out, "java/lang/Object");   // 3
    out.writeByte(7); out.writeShort(3);  // 4 super class
    utf8(out, "Code");               // 5
    utf8(out, "()V");                // 6
    int methods = methods(literals);
    for (int m = 0; m < methods; ++m) utf8(out, "m" + m);
    int next = 1 + FIXED_ENTRIES + methods;
    int[] textIndex = new int[distinct];
    int[] stringIndex = new int[literals];
    for (int i = 0; i < literals; ++i) {
      if (i < distinct) {
        textIndex[i] = next++;
        utf8(out, text(i));
      }
      stringIndex[i] = next++;
      out.writeByte(8);
      out.writeShort(textIndex[i % distinct]);
    }
    out.writeShort(0x21);
    out.writeShort(2);
    out.writeShort(4);
    out.writeShort(0);  // interfaces
    out.writeShort(0);  // fields
    out.writeShort(methods);
    for (int m = 0; m < methods; ++m) {
      int from = m * PER_METHOD;
      int to = Math.min(literals, from + PER_METHOD);
      int codeLength = 4 * (to - from) + 1;
      out.writeShort(0x09);
      out.writeShort(1 + FIXED_ENTRIES + m);
      out.writeShort(6);
      out.writeShort(1);
      out.writeShort(5);
      out.writeInt(2 + 2 + 4 + codeLength + 2 + 2);
      out.writeShort(1);  // max stack
      out.writeShort(0);  // max locals
      out.writeInt(codeLength);
      for (int i = from; i < to; ++i) {
        out.writeByte(0x13);  // ldc_w
        out.writeShort(stringIndex[i]);
        out.writeByte(0x57);  // pop
      }
      out.writeByte(0xB1);  // return
      out.writeShort(0);  // exception table
      out.writeShort(0);  // attributes
    }
    out.writeShort(0);  // class attributes
    return buffer.toByteArray();
  }

  private static void utf8(DataOutputStream out, String s) throws IOException {
    out.writeByte(1);
    out.writeUTF(s);
  }

  private static byte[] sideFile(int literals, int distinct) {
    StringBuilder ini = new StringBuilder("[data]\r\n");
    for (int i = 0; i < literals; ++i) ini.append(i).append('=').append(translation(i % distinct)).append("\r\n");
    return ini.toString().getBytes(Charset.forName("windows-1251"));
  }
}
