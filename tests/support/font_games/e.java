import java.io.*;
import javax.microedition.lcdui.*;

// A font packed among a level's data: a character range and a width for each character in it,
// the glyphs side by side in their own image.
public class e {
  static char first, last;
  static byte[] widths;
  static Image font;

  static void load() throws IOException {
    DataInputStream in = new DataInputStream(e.class.getResourceAsStream("/data.bin"));
    in.skipBytes(in.readUnsignedShort());
    first = in.readChar();
    last = in.readChar();
    widths = new byte[last - first + 1];
    in.readFully(widths);
    if (in.readInt() != 0x0BADF00D) throw new IOException("the data after the font moved");
    font = Image.createImage("/glyphs.png");
  }

  static byte[] imageBytes() throws IOException { return readAll(e.class.getResourceAsStream("/glyphs.png")); }

  static int[] cut(char c, int imageWidth, int imageHeight) {
    if (c < first || c > last || widths[c - first] == 0) return null;
    int x = 0;
    for (int k = 0; k < c - first; k++) x += widths[k];
    return new int[] {x, 0, widths[c - first], imageHeight};
  }

  void paint(Graphics g) { draw(g, "Start", 0, 0); }

  void draw(Graphics g, String s, int x, int y) {
    for (int k = 0; k < s.length(); k++) {
      int[] r = cut(s.charAt(k), font.getWidth(), font.getHeight());
      if (r == null) continue;
      g.drawRegion(font, r[0], r[1], r[2], r[3], 0, x, y, 20);
      x += r[2];
    }
  }

  static byte[] readAll(InputStream in) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    byte[] buffer = new byte[4096];
    for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
    return out.toByteArray();
  }
}
