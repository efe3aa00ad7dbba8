import java.io.*;
import javax.microedition.lcdui.*;

// A font file: a version, the map as writeUTF writes it, a width per character, then the PNG.
public class d {
  static String map;
  static byte[] widths;
  static byte[] png;
  static Image font;

  static void load() throws IOException {
    DataInputStream in = new DataInputStream(d.class.getResourceAsStream("/f.fnt"));
    if (in.readByte() != 1) throw new IOException("version");
    map = in.readUTF();
    widths = new byte[map.length()];
    in.readFully(widths);
    png = readAll(in);
    font = Image.createImage(png, 0, png.length);
  }

  static byte[] imageBytes() { return png; }

  static int[] cut(char c, int imageWidth, int imageHeight) {
    int i = map.indexOf(c);
    if (i < 0) return null;
    int x = 0;
    for (int k = 0; k < i; k++) x += widths[k];
    return new int[] {x, 0, widths[i], imageHeight};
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
