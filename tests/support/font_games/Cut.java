import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.lang.reflect.Method;
import javax.imageio.ImageIO;

// Loads a font game's font its own way and prints, for each character given, the pixels its own
// arithmetic cuts from the image: '#' where a pixel is opaque, rows ended by '/'.
public class Cut {
  public static void main(String[] args) throws Exception {
    Class<?> game = Class.forName(args[0]);
    Method load = game.getDeclaredMethod("load"), bytes = game.getDeclaredMethod("imageBytes"),
           cut = game.getDeclaredMethod("cut", char.class, int.class, int.class);
    load.setAccessible(true);
    bytes.setAccessible(true);
    cut.setAccessible(true);
    load.invoke(null);
    BufferedImage image = ImageIO.read(new ByteArrayInputStream((byte[]) bytes.invoke(null)));
    for (char c : args[1].toCharArray()) {
      int[] r = (int[]) cut.invoke(null, c, image.getWidth(), image.getHeight());
      StringBuilder line = new StringBuilder().append(c).append(':');
      if (r == null) {
        line.append("none");
      } else if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[0] + r[2] > image.getWidth() || r[1] + r[3] > image.getHeight()) {
        line.append("outside");
      } else {
        for (int y = 0; y < r[3]; y++) {
          for (int x = 0; x < r[2]; x++) line.append((image.getRGB(r[0] + x, r[1] + y) >>> 24) > 127 ? '#' : '.');
          line.append('/');
        }
      }
      System.out.println(line);
    }
  }
}
