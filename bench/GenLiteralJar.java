import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

// Writes OUT.jar with CLASSES classes, each nothing but LITERALS string literals of the longest
// text a Utf8 entry holds: a game small on disk and huge inflated, for the memory of the commands
// that list and export it. Prints the inflated size of its largest class.
public final class GenLiteralJar {
  private static final int LONGEST = 65535;

  public static void main(String[] args) throws IOException {
    if (args.length != 3) {
      System.err.println("usage: GenLiteralJar OUT.jar CLASSES LITERALS");
      System.exit(2);
    }
    int classes = Integer.parseInt(args[1]);
    int literals = Integer.parseInt(args[2]);
    int largest = 0;
    try (OutputStream file = Files.newOutputStream(Path.of(args[0]));
         ZipOutputStream zip = new ZipOutputStream(file)) {
      zip.setLevel(9);
      for (int c = 0; c < classes; ++c) {
        String name = "c" + c;
        byte[] bytes = classBytes(name, literals);
        largest = Math.max(largest, bytes.length);
        zip.putNextEntry(new ZipEntry(name + ".class"));
        zip.write(bytes);
        zip.closeEntry();
      }
    }
    System.out.println(largest);
  }

  private static byte[] classBytes(String name, int literals) throws IOException {
    ByteArrayOutputStream buffer = new ByteArrayOutputStream();
    DataOutputStream out = new DataOutputStream(buffer);
    out.writeInt(0xCAFEBABE);
    out.writeShort(0);
    out.writeShort(49);
    out.writeShort(5 + 2 * literals);
    out.writeByte(1);
    out.writeUTF(name);
    out.writeByte(7);
    out.writeShort(1);
    out.writeByte(1);
    out.writeUTF("java/lang/Object");
    out.writeByte(7);
    out.writeShort(3);
    byte[] text = new byte[LONGEST];
    for (int i = 0; i < literals; ++i) {
      Arrays.fill(text, (byte) ('a' + i % 26));
      out.writeByte(1);
      out.writeShort(LONGEST);
      out.write(text);
      out.writeByte(8);
      out.writeShort(5 + 2 * i);
    }
    for (int v : new int[] {0x21, 2, 4, 0, 0, 0, 0}) out.writeShort(v);
    return buffer.toByteArray();
  }
}
