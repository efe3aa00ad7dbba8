import java.io.*;
import javax.microedition.lcdui.*;

// A font of 8x8 cells in a grid as wide as the image, drawn through a clip.
public class b {
  static Image font;

  static void load() throws IOException { font = Image.createImage("/grid.png"); }

  static byte[] imageBytes() throws IOException { return readAll(b.class.getResourceAsStream("/grid.png")); }

  static int[] cut(char c, int imageWidth, int imageHeight) {
    int i = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?".indexOf(c);
    int columns = imageWidth / 8;
    return i < 0 ? null : new int[] {i % columns * 8, i / columns * 8, 8, 8};
  }

  void paint(Graphics g) { draw(g, "Start", 0, 0); }

  void draw(Graphics g, String s, int x, int y) {
    for (int k = 0; k < s.length(); k++) {
      int[] r = cut(s.charAt(k), font.getWidth(), font.getHeight());
      if (r == null) continue;
      g.setClip(x + k * 8, y, 8, 8);
      g.drawImage(font, x + k * 8 - r[0], y - r[1], 20);
    }
  }

  static byte[] readAll(InputStream in) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    byte[] buffer = new byte[4096];
    for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
    return out.toByteArray();
  }
}
