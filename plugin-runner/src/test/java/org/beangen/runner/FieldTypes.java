package org.beangen.runner;

import static org.junit.Assert.assertNotNull;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.stream.Collectors;

/**
 * The type tokens of beangen's type table, from field_types.txt, which the build writes from the
 * table into the tests' resources.
 */
final class FieldTypes {
    private FieldTypes() {}

    /** Returns the tokens as a diagnostic lists them: "int, String, ...". */
    static String list() throws IOException {
        try (InputStream in = FieldTypes.class.getResourceAsStream("field_types.txt")) {
            assertNotNull("field_types.txt is among the test's resources", in);
            return new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8))
                    .lines()
                    .collect(Collectors.joining(", "));
        }
    }
}
