class b {
  static String t() { return "Farewell"; }
}
