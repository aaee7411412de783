// The host's side of the inbound action entry: loading this class loads the
// native library, as the host application does.
package com.quillmoor.cloud.platform.utils;

public final class JavaHelper {
    static {
        System.loadLibrary("nimbarra_jni");
    }

    private JavaHelper() {}

    public static native void backAction(String action, String data);
}
