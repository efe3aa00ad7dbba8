import java.io.DataInputStream;
import java.io.IOException;

// A game that keeps its texts as bytes, each an index into an alphabet made of its literals.
public class m {
  private static String alphabet;

  static {
    StringBuffer joined = new StringBuffer();
    joined.append("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    joined.append(" .,!?0123456789");
    joined.append("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    alphabet = joined.toString();
  }

  static String[] read(DataInputStream in) throws IOException {
    int count = in.readUnsignedByte();
    String[] texts = new String[count];
    for (int i = 0; i < count; i++) {
      int length = in.readUnsignedByte();
      StringBuffer text = new StringBuffer(length);
      for (int k = 0; k < length; k++) text.append(alphabet.charAt(in.readUnsignedByte()));
      texts[i] = text.toString();
    }
    return texts;
  }

  public static void main(String[] args) throws Exception {
    String[] texts = read(new DataInputStream(m.class.getResourceAsStream("/t.bin")));
    for (int i = 0; i < texts.length; i++) System.out.println(texts[i]);
  }
}
