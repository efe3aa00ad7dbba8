import java.io.*;
import javax.microedition.lcdui.*;

// A font of 6x8 cells in one row, its map a literal.
public class a {
  static Image font;

  static void load() throws IOException { font = Image.createImage("/font.png"); }

  static byte[] imageBytes() throws IOException { return readAll(a.class.getResourceAsStream("/font.png")); }

  static int[] cut(char c, int imageWidth, int imageHeight) {
    int i = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?".indexOf(c);
    return i < 0 ? null : new int[] {i * 6, 0, 6, 8};
  }

  void paint(Graphics g) { draw(g, "Start", 0, 0); }

  void draw(Graphics g, String s, int x, int y) {
    for (int k = 0; k < s.length(); k++) {
      int[] r = cut(s.charAt(k), font.getWidth(), font.getHeight());
      if (r != null) g.drawRegion(font, r[0], r[1], r[2], r[3], 0, x + k * 6, y, 20);
    }
  }

  static byte[] readAll(InputStream in) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    byte[] buffer = new byte[4096];
    for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
    return out.toByteArray();
  }
}
