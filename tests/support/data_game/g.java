import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;

// A game whose texts the code never names: string tables named by a language table, dialogue files
// whose names are built from a letter and a number, skill names under an image's extension, and
// menus and help in one section of a data file that a table at its start locates.
public class g {
  static byte[] all(String name) throws IOException {
    InputStream in = g.class.getResourceAsStream(name);
    byte[] buffer = new byte[in.available()];
    int read = 0;
    while (read < buffer.length) read += in.read(buffer, read, buffer.length - read);
    in.close();
    return buffer;
  }

  static DataInputStream open(String name) throws IOException {
    return new DataInputStream(new ByteArrayInputStream(all(name)));
  }

  // A table of a one-byte count, then that many strings.
  static String[] table(String name) throws IOException {
    DataInputStream in = open(name);
    String[] texts = new String[in.readUnsignedByte()];
    for (int i = 0; i < texts.length; i++) texts[i] = in.readUTF();
    return texts;
  }

  // A count of sections, then each one's offset from the table's end and its length, all shorts:
  // the level's numbers, the menus (a count, then the texts) and help, and the sound's numbers.
  static void sections() throws IOException {
    byte[] data = all("/h.dat");
    DataInputStream table = new DataInputStream(new ByteArrayInputStream(data));
    int count = table.readShort();
    int tableEnd = 2 + 4 * count;
    int[] offsets = new int[count];
    int[] lengths = new int[count];
    for (int i = 0; i < count; i++) {
      offsets[i] = tableEnd + table.readShort();
      lengths[i] = table.readShort();
    }
    DataInputStream menus = new DataInputStream(new ByteArrayInputStream(data));
    menus.skip(offsets[1]);
    int items = menus.readShort();
    for (int i = 0; i < items; i++) System.out.println(menus.readUTF());
    System.out.println(menus.readShort() + " " + menus.readUTF());
    for (int s = 0; s < count; s += 2) {
      StringBuilder numbers = new StringBuilder();
      for (int b = offsets[s]; b < offsets[s] + lengths[s]; b++) numbers.append(data[b] & 0xFF).append(' ');
      System.out.println(numbers.toString().trim());
    }
  }

  public static void main(String[] args) throws Exception {
    String wanted = args.length > 0 ? args[0] : "en";
    if (wanted.equals("sections")) {
      sections();
      return;
    }
    DataInputStream langs = open("/t/langs.bin");
    int count = langs.readUnsignedByte();
    for (int i = 0; i < count; i++) {
      String language = langs.readUTF();
      String code = langs.readUTF();
      String path = langs.readUTF();
      if (code.equals(wanted)) {
        System.out.println(language);
        String[] texts = table(path);
        for (int t = 0; t < texts.length; t++) System.out.println(texts[t]);
      }
    }
    for (int d = 0; d < 2; d++) {
      DataInputStream dialogue = open("/" + (char) ('c' + 1) + d);
      dialogue.skip(4);
      int lines = dialogue.readShort();
      for (int l = 0; l < lines; l++) System.out.println(dialogue.readShort() + " " + dialogue.readUTF());
    }
    DataInputStream skills = open("/s" + ".png");
    while (skills.available() > 0) System.out.println(skills.readUTF());
  }
}
