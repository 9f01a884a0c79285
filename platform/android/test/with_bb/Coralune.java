package com.vexora.Coralune;

// The host activity as the game library sees it.
public class Coralune {
    static Coralune activity;

    public static Object rtnActivity() {
        return activity;
    }

    public void bb(int code, int a, int b) {
        System.out.println("notice " + code + " " + a + " " + b);
    }

    static native void nativeInit(int width, int height);
    static native void nativeOnPause();
    static native void nativeOnResume();
    static native void nativeSetAssetFolder(String dir);
    static native void nativeSetDataFolder(String dir);
    static native void nativeStep(int frames);
    static native void nativeBackKey();
    static native boolean nativeHasEnded();
    static native String nativeSceneName();
    static native long nativeFrame();
}
