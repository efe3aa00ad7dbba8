// The game's entry point: its own text, then the texts of the other classes.
public class a {
  public static void main(String[] args) {
    System.out.println("Hello, traveller");
    System.out.println(b.t());
    System.out.println(com.x.B.u());
    System.out.println(c.n());
  }
}
