// The game's entry point: its own text, then the texts of the other classes.
public class a {
  // Printed through a writer, which is the program's output rather than a log.
  static final java.io.PrintWriter OUT = new java.io.PrintWriter(System.out, true);

  public static void main(String[] args) {
    OUT.println("Hello, traveller");
    OUT.println(b.t());
    OUT.println(com.x.B.u());
    OUT.println(c.n());
  }
}
