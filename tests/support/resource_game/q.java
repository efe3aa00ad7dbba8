import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.util.Hashtable;

// Reads the game's resources the ways Java ME games do.
public class q {
  static Hashtable t(String name) throws IOException {
    InputStreamReader in = new InputStreamReader(q.class.getResourceAsStream(name), "ISO8859_1");
    Hashtable table = new Hashtable();
    StringBuffer line = new StringBuffer();
    for (int c = in.read(); ; c = in.read()) {
      if (c == -1 || c == '\n') {
        String text = line.toString();
        int equals = text.indexOf('=');
        if (!text.startsWith("#") && equals > 0) table.put(text.substring(0, equals), text.substring(equals + 1));
        line.setLength(0);
        if (c == -1) return table;
      } else if (c != '\r') {
        line.append((char) c);
      }
    }
  }

  static byte[] all(InputStream in) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    byte[] buffer = new byte[256];
    for (int n = in.read(buffer); n > 0; n = in.read(buffer)) out.write(buffer, 0, n);
    return out.toByteArray();
  }

  static String g(String name) throws IOException {
    return new String(all(q.class.getResourceAsStream(name)), "GBK");
  }

  // A count, a table of offsets from the file's start, then records of an id, a name, a price and
  // a description.
  static void d(String name) throws IOException {
    byte[] bytes = all(q.class.getResourceAsStream(name));
    DataInputStream head = new DataInputStream(new ByteArrayInputStream(bytes));
    int count = head.readUnsignedShort();
    int[] offsets = new int[count];
    for (int i = 0; i < count; i++) offsets[i] = head.readInt();
    for (int i = 0; i < count; i++) {
      DataInputStream record = new DataInputStream(new ByteArrayInputStream(bytes, offsets[i], bytes.length - offsets[i]));
      int id = record.readInt();
      String item = record.readUTF();
      short price = record.readShort();
      System.out.println(id + " " + item + " " + price + " " + record.readUTF());
    }
  }
}
