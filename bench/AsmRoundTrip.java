import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassWriter;

// The peer of `verdalune-cli check`: every .class under the given files and folders read with ASM's
// ClassReader and written back with a ClassWriter that copies the pool from the reader.
public final class AsmRoundTrip {
  public static void main(String[] args) throws IOException {
    long classes = 0;
    long written = 0;
    for (String arg : args) {
      for (Path path : classFiles(Path.of(arg))) {
        ClassReader reader = new ClassReader(Files.readAllBytes(path));
        ClassWriter writer = new ClassWriter(reader, 0);
        reader.accept(writer, 0);
        written += writer.toByteArray().length;
        ++classes;
      }
    }
    System.out.println("round trip of " + classes + " classes, " + written + " bytes written");
  }

  private static List<Path> classFiles(Path root) throws IOException {
    try (Stream<Path> walk = Files.walk(root)) {
      return walk.filter(p -> Files.isRegularFile(p) && p.toString().endsWith(".class")).sorted()
          .collect(Collectors.toList());
    }
  }
}
