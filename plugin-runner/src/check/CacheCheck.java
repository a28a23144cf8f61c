import java.io.File;
import java.io.IOException;
import java.util.Collections;
import org.beangen.runner.BeangenBuild;
import org.beangen.runner.Program;

/**
 * Runs what a build runs of the runner, for check_cache.sh: finds the carried program as a
 * build does (from XDG_CACHE_HOME or HOME), then runs it on an empty source folder. Prints
 * "ran PATH" where it ran, else the message a build would give, and which.
 */
public class CacheCheck {
    public static void main(String[] arguments) throws Exception {
        File work = new File(arguments[0]);
        try {
            Program program = Program.forBuild("", work, "give its path with executable");
            File empty = new File(work, "empty");
            empty.mkdirs();
            BeangenBuild.Result result = BeangenBuild.run(
                    program,
                    new File(work, "out"),
                    null,
                    Collections.<String>emptyList(),
                    Collections.singletonList(empty),
                    Collections.<File>emptyList());
            System.out.println("ran " + program.file + " " + result.status);
        } catch (IOException e) {
            System.out.println("refused: " + e.getMessage());
        }
    }
}
