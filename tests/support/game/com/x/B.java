package com.x;

public class B {
  public static String u() { return "Deep inside"; }
}
