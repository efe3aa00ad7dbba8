import java.io.*;
import javax.microedition.lcdui.*;

// A font whose glyph widths are an array of the code.
public class c {
  static final byte[] W = {5, 5, 5, 5, 4, 4, 5, 5, 2, 4, 5, 4, 6, 5, 5, 5, 5, 5, 5, 4, 5, 5, 6, 5, 4, 4,
                           5, 3, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2, 2, 5};
  static Image font;

  static void load() throws IOException { font = Image.createImage("/wide.png"); }

  static byte[] imageBytes() throws IOException { return readAll(c.class.getResourceAsStream("/wide.png")); }

  static int[] cut(char ch, int imageWidth, int imageHeight) {
    int i = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?".indexOf(ch);
    if (i < 0) return null;
    int x = 0;
    for (int k = 0; k < i; k++) x += W[k];
    return new int[] {x, 0, W[i], imageHeight};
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
