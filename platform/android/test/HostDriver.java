package com.vexora.Coralune;

// A headless host: loads the game library, starts it as the phone's renderer
// would, drives frames and prints what happens, one fact a line.
public final class HostDriver {
    private static void step(int frames) {
        Coralune.nativeStep(frames);
    }

    public static void main(String[] args) {
        System.load(args[0]);
        Coralune.nativeSetAssetFolder(args[1]);
        Coralune.nativeSetDataFolder(args[2]);
        Coralune.activity = new Coralune();

        Coralune.nativeInit(540, 960);
        step(60);
        System.out.println("scene " + Coralune.nativeSceneName());

        // The surface is recreated: the game goes on where it was.
        long before = Coralune.nativeFrame();
        Coralune.nativeInit(540, 960);
        System.out.println("reinit " + Coralune.nativeSceneName() + " " + (Coralune.nativeFrame() - before));

        // No frames pass in the background.
        Coralune.nativeOnPause();
        before = Coralune.nativeFrame();
        step(30);
        System.out.println("paused " + (Coralune.nativeFrame() - before));
        Coralune.nativeOnResume();
        step(1);

        System.out.println("back");
        Coralune.nativeBackKey();
        before = Coralune.nativeFrame();
        int guard = 0;
        while (!Coralune.nativeHasEnded() && guard++ < 600) step(1);
        System.out.println("ended " + Coralune.nativeHasEnded() + " after " + (Coralune.nativeFrame() - before));
    }
}
