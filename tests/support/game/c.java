// No literal: a class the document leaves out.
class c {
  static int n() { return 3; }
}
