// A minimal assertion helper: the JVM tests run without a test framework.
package com.quillmoor.cloud.roundtrip;

import java.util.Objects;

final class Checks {
    private int passed;
    private int failed;

    void equal(String name, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED " + name + ": expected <" + show(expected) + "> but was <" + show(actual) + ">");
        }
    }

    void isTrue(String name, boolean value) {
        equal(name, Boolean.TRUE, value);
    }

    // Prints the closing line and ends the VM with the verdict.
    void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static String show(Object value) {
        return value == null ? "null" : value.toString().replace("\n", "\\n");
    }
}
