// A stand-in for the host application's command class: answers the start-up
// queries with known values and records every message it receives, in order.
package com.quillmoor.cloud.platform;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

public final class VorlaMethods {
    public static final Map<String, String> ANSWERS = new LinkedHashMap<>();
    public static final List<String> RECEIVED = new ArrayList<>();

    static {
        ANSWERS.put("appId", "2000000000000002");
        ANSWERS.put("appKey", "FEDCBA9876543210FEDCBA9876543210");
        ANSWERS.put("regionIdList",
            "[{\"id\":1,\"name\":\"\u6df1\u5733\u0032\u533a\",\"gsm_addr\":\"127.0.0.2\",\"gsm_addr_backup\":\"127.0.0.3\",\"gsm_port\":9050}]");
        ANSWERS.put("getVersionCode", "42");
        ANSWERS.put("getVersionName", "4.2");
        ANSWERS.put("getUserId", "12345678901");
        ANSWERS.put("getBossId", "vo301");
        ANSWERS.put("getServerUrl", "http://127.0.0.1:8500/VO300_Api/Nimbarra/");
        ANSWERS.put("getThirdUserId", "third-7");
        ANSWERS.put("getHotVersion", "9");
        ANSWERS.put("getDeviceType", "2");
        // Outside the Basic Multilingual Plane on purpose: a surrogate pair.
        ANSWERS.put("getDeviceMode", "\u5c0f\u7c73 Box \ud83d\ude00");
        ANSWERS.put("getSystemVersion", "9.0");
        ANSWERS.put("getYunServer", "https://checkup.example.test");
        ANSWERS.put("getNetworkOperator", "");
        ANSWERS.put("getSimOperator", "46000");
    }

    private VorlaMethods() {}

    public static synchronized String vorlaCall(String message) {
        RECEIVED.add(message);
        String order = orderOf(message);
        if (order == null) {
            // Not a command message: the native side is testing the text path.
            return message;
        }
        if (order.equals("getCurrentTime")) {
            return "1700000123456";
        }
        if (order.equals("throw")) {
            throw new IllegalStateException("host failure");
        }
        if (order.equals("null")) {
            return null;
        }
        String answer = ANSWERS.get(order);
        return answer == null ? "" : answer;
    }

    public static synchronized List<String> received() {
        return new ArrayList<>(RECEIVED);
    }

    public static synchronized void clear() {
        RECEIVED.clear();
    }

    // The messages are {"info":...,"order":"NAME"}\n; the order is the last member.
    private static String orderOf(String message) {
        String marker = ",\"order\":\"";
        int start = message.lastIndexOf(marker);
        if (!message.startsWith("{\"info\":") || start < 0 || !message.endsWith("\"}\n")) {
            return null;
        }
        return message.substring(start + marker.length(), message.length() - 3);
    }
}
