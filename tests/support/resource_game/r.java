import java.util.Hashtable;

// The game's start: menus from a key=value file, help from a GBK text, items from a record file.
public class r {
  static final String[] KEYS = {"jogar", "sair", "instrucoes"};

  public static void main(String[] args) throws Exception {
    Hashtable texts = q.t("/m.properties");
    for (int i = 0; i < KEYS.length; i++) System.out.println(texts.get(KEYS[i]));
    System.out.println(q.g("/help.txt"));
    q.d("/d.dat");
  }
}
