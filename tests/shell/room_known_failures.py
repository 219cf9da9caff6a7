"""The rows of the room harness (check_room.py) that fail today through a
fault of the engine, by (row, room), each with what was seen when it was
played: the harness says their failures instead of failing on them, and
fails on one that passes. Played: the hand-written kinds under 1 and 4 GB
and in memory groups of 512 MiB and 1 GiB; every making under 1 GB and the
first 387 under 4 GB, each within 40 s. The other makings under 4 GB, and
the makings under 2 GB and in memory groups, wait to be played."""

KNOWN_FAILURES = {
    ("label_letters.createWithTTF", "1000000kB"):
        "231 MiB resident, past 1.5 times the account",
    ("makings.cc.ActionFloat.create", "1000000kB"):
        "228 MiB resident, past 1.5 times the account",
    ("makings.cc.ActionFloat.create", "4000000kB"):
        "880 MiB resident, past 1.5 times the account",
    ("makings.cc.AmbientLight.create", "1000000kB"):
        "SIGSEGV (191226 made); 353 MiB resident, past 1.5 times the account",
    ("makings.cc.Animate.create", "1000000kB"):
        "304 MiB resident, past 1.5 times the account",
    ("makings.cc.Animate.create", "4000000kB"):
        "SIGSEGV (802662 made); 1224 MiB resident, past 1.5 times the account",
    ("makings.cc.Animation.createWithAnimationFrames", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Animation.createWithAnimationFrames", "4000000kB"):
        "SIGSEGV (3632387 made); 1225 MiB resident, past 1.5 times the account",
    ("makings.cc.Animation.createWithSpriteFrames", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Animation.createWithSpriteFrames", "4000000kB"):
        "SIGSEGV (3631825 made); 1225 MiB resident, past 1.5 times the account",
    ("makings.cc.AssetsManager.create", "1000000kB"):
        "exit status 1 before its end",
    ("makings.cc.AtlasNode.create", "1000000kB"):
        "told: Error: made nothing; 385 MiB resident, past 1.5 times the account",
    ("makings.cc.AtlasNode.create", "4000000kB"):
        "SIGSEGV before its end",
    ("makings.cc.BezierBy.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.BezierBy.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.BezierTo.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.BezierTo.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.CallFunc.create", "1000000kB"):
        "279 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.create", "1000000kB"):
        "still running after 40 s (123494 made); 352 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.create", "4000000kB"):
        "still running after 40 s (692078 made); 1237 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.createOrthographic", "1000000kB"):
        "still running after 40 s (123493 made); 352 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.createOrthographic", "4000000kB"):
        "exit status 1 (726053 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1288 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.createPerspective", "1000000kB"):
        "still running after 40 s (123493 made); 351 MiB resident, past 1.5 times the account",
    ("makings.cc.Camera.createPerspective", "4000000kB"):
        "still running after 40 s (692079 made); 1237 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundBrush.createColorBrush", "1000000kB"):
        "387 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundBrush.createColorBrush", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.CameraBackgroundBrush.createDepthBrush", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.CameraBackgroundBrush.createDepthBrush", "4000000kB"):
        "1221 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundBrush.createNoneBrush", "1000000kB"):
        "341 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundBrush.createNoneBrush", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.CameraBackgroundBrush.createSkyboxBrush", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.CameraBackgroundBrush.createSkyboxBrush", "4000000kB"):
        "told: Error: made nothing; 1240 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundColorBrush.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundColorBrush.create", "4000000kB"):
        "1222 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundDepthBrush.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundDepthBrush.create", "4000000kB"):
        "1221 MiB resident, past 1.5 times the account",
    ("makings.cc.CameraBackgroundSkyBoxBrush.create", "1000000kB"):
        "exit status 1 before its end",
    ("makings.cc.CameraBackgroundSkyBoxBrush.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.CardinalSplineBy.create", "1000000kB"):
        "told: Error: made nothing; 223 MiB resident, past 1.5 times the account",
    ("makings.cc.CardinalSplineBy.create", "4000000kB"):
        "told: Error: made nothing; 853 MiB resident, past 1.5 times the account",
    ("makings.cc.CardinalSplineTo.create", "1000000kB"):
        "told: Error: made nothing; 224 MiB resident, past 1.5 times the account",
    ("makings.cc.CardinalSplineTo.create", "4000000kB"):
        "told: Error: made nothing; 853 MiB resident, past 1.5 times the account",
    ("makings.cc.CatmullRomBy.create", "1000000kB"):
        "told: Error: made nothing; 224 MiB resident, past 1.5 times the account",
    ("makings.cc.CatmullRomBy.create", "4000000kB"):
        "told: Error: made nothing; 852 MiB resident, past 1.5 times the account",
    ("makings.cc.CatmullRomTo.create", "1000000kB"):
        "told: Error: made nothing; 223 MiB resident, past 1.5 times the account",
    ("makings.cc.CatmullRomTo.create", "4000000kB"):
        "told: Error: made nothing; 853 MiB resident, past 1.5 times the account",
    ("makings.cc.ClippingNode.create", "1000000kB"):
        "told: Error: made nothing; 393 MiB resident, past 1.5 times the account",
    ("makings.cc.ClippingNode.create", "4000000kB"):
        "SIGSEGV (765781 made); 1235 MiB resident, past 1.5 times the account",
    ("makings.cc.Component.create", "1000000kB"):
        "SIGSEGV (644242 made); 342 MiB resident, past 1.5 times the account",
    ("makings.cc.Component.create", "4000000kB"):
        "SIGSEGV (3631794 made); 1226 MiB resident, past 1.5 times the account",
    ("makings.cc.Control.create", "1000000kB"):
        "241 MiB resident, past 1.5 times the account",
    ("makings.cc.ControlButton.create", "1000000kB"):
        "267 MiB resident, past 1.5 times the account",
    ("makings.cc.ControlStepper.create", "1000000kB"):
        "228 MiB resident, past 1.5 times the account",
    ("makings.cc.ControlSwitch.create", "1000000kB"):
        "364 MiB resident, past 1.5 times the account",
    ("makings.cc.DirectionLight.create", "1000000kB"):
        "SIGSEGV (191370 made); 353 MiB resident, past 1.5 times the account",
    ("makings.cc.DirectionLight.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.DrawNode.create", "1000000kB"):
        "told: Error: made nothing; 353 MiB resident, past 1.5 times the account",
    ("makings.cc.DrawNode.create", "4000000kB"):
        "told: Error: made nothing; 1242 MiB resident, past 1.5 times the account",
    ("makings.cc.EventListenerFocus.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerFocus.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerKeyboard.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerKeyboard.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerMouse.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerMouse.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerTouchAllAtOnce.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerTouchAllAtOnce.create", "4000000kB"):
        "told: Error: made nothing",
    ("makings.cc.EventListenerTouchOneByOne.create", "1000000kB"):
        "told: Error: made nothing",
    ("makings.cc.GridBase.create", "1000000kB"):
        "told: Error: made nothing; 414 MiB resident, past 1.5 times the account",
    ("makings.cc.GridBase.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.Image.initWithImageFile", "1000000kB"):
        "413 MiB resident, past 1.5 times the account",
    ("makings.cc.Image.initWithImageFile", "4000000kB"):
        "told: Error: cc.Image: assets/ctors/card.png was not read; 1277 MiB resident, past 1.5 "
        "times the account",
    ("makings.cc.Label.create", "1000000kB"):
        "238 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.create", "4000000kB"):
        "1009 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithCharMap", "1000000kB"):
        "270 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithCharMap", "4000000kB"):
        "1298 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithSystemFont", "1000000kB"):
        "290 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithSystemFont", "4000000kB"):
        "still running after 40 s (277077 made); 1294 MiB resident, past 1.5 times the account",
    ("makings.cc.LabelTTF.create", "1000000kB"):
        "294 MiB resident, past 1.5 times the account",
    ("makings.cc.LabelTTF.create", "4000000kB"):
        "SIGABRT (270759 made); 1299 MiB resident, past 1.5 times the account",
    ("makings.cc.Layer.create", "1000000kB"):
        "SIGSEGV (188089 made); 349 MiB resident, past 1.5 times the account",
    ("makings.cc.Layer.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.LayerColor.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.cc.LayerColor.create", "4000000kB"):
        "SIGSEGV (879939 made); 1291 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerGradient.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.LayerGradient.create", "4000000kB"):
        "SIGSEGV (869022 made); 1291 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerRGBA.create", "1000000kB"):
        "SIGSEGV (185056 made); 349 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerRGBA.create", "4000000kB"):
        "exit status 1 before its end",
    ("makings.cc.Material.createWithFilename", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.cc.Material.createWithFilename", "4000000kB"):
        "still running after 40 s before its end",
    ("makings.cc.Material.createWithGLStateProgram", "1000000kB"):
        "told: Error: made nothing; 351 MiB resident, past 1.5 times the account",
    ("makings.cc.Material.createWithGLStateProgram", "4000000kB"):
        "SIGSEGV (1080563 made); 1206 MiB resident, past 1.5 times the account",
    ("makings.cc.MotionStreak.create", "1000000kB"):
        "SIGSEGV (32623 made); 350 MiB resident, past 1.5 times the account",
    ("makings.cc.NodeGrid.create", "1000000kB"):
        "SIGSEGV (149716 made); 357 MiB resident, past 1.5 times the account",
    ("makings.cc.NodeGrid.create", "4000000kB"):
        "SIGSEGV (842461 made); 1273 MiB resident, past 1.5 times the account",
    ("makings.cc.ParallaxNode.create", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.cc.ParticleBatchNode.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.cc.ParticleBatchNode.create", "4000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.cc.ParticleBatchNode.createWithTexture", "1000000kB"):
        "392 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleBatchNode.createWithTexture", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.ParticleExplosion.createWithTotalParticles", "1000000kB"):
        "254 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleExplosion.createWithTotalParticles", "4000000kB"):
        "1177 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFire.createWithTotalParticles", "1000000kB"):
        "251 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFire.createWithTotalParticles", "4000000kB"):
        "1174 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFireworks.createWithTotalParticles", "1000000kB"):
        "249 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFireworks.createWithTotalParticles", "4000000kB"):
        "1173 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFlower.createWithTotalParticles", "1000000kB"):
        "250 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleFlower.createWithTotalParticles", "4000000kB"):
        "1167 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleGalaxy.createWithTotalParticles", "1000000kB"):
        "251 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleGalaxy.createWithTotalParticles", "4000000kB"):
        "1169 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleMeteor.createWithTotalParticles", "1000000kB"):
        "252 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleMeteor.createWithTotalParticles", "4000000kB"):
        "1206 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleRain.createWithTotalParticles", "1000000kB"):
        "251 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSmoke.createWithTotalParticles", "1000000kB"):
        "249 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSmoke.createWithTotalParticles", "4000000kB"):
        "1174 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSnow.createWithTotalParticles", "1000000kB"):
        "250 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSnow.createWithTotalParticles", "4000000kB"):
        "1160 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSpiral.createWithTotalParticles", "1000000kB"):
        "253 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSpiral.createWithTotalParticles", "4000000kB"):
        "1174 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSun.createWithTotalParticles", "1000000kB"):
        "250 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSun.createWithTotalParticles", "4000000kB"):
        "1186 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSystem.createWithTotalParticles", "1000000kB"):
        "254 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSystem.createWithTotalParticles", "4000000kB"):
        "1169 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSystemQuad.createWithTotalParticles", "1000000kB"):
        "250 MiB resident, past 1.5 times the account",
    ("makings.cc.ParticleSystemQuad.createWithTotalParticles", "4000000kB"):
        "1159 MiB resident, past 1.5 times the account",
    ("makings.cc.Pass.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Pass.create", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Pass.createWithGLProgramState", "1000000kB"):
        "SIGABRT before its end",
    ("makings.cc.Pass.createWithGLProgramState", "4000000kB"):
        "SIGSEGV (514248 made); 1211 MiB resident, past 1.5 times the account",
    ("makings.cc.PointLight.create", "1000000kB"):
        "SIGSEGV (191225 made); 352 MiB resident, past 1.5 times the account",
    ("makings.cc.PointLight.create", "4000000kB"):
        "still running after 40 s (1080805 made); 1237 MiB resident, past 1.5 times the account",
    ("makings.cc.Properties.createNonRefCounted", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Properties.createNonRefCounted", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.ProtectedNode.create", "1000000kB"):
        "SIGSEGV (188090 made); 349 MiB resident, past 1.5 times the account",
    ("makings.cc.RenderTexture.create", "1000000kB"):
        "249 MiB resident, past 1.5 times the account",
    ("makings.cc.Scene.create", "1000000kB"):
        "still running after 40 s (49434 made); 294 MiB resident, past 1.5 times the account",
    ("makings.cc.Scene.create", "4000000kB"):
        "exit status 1 (413606 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1289 MiB resident, past 1.5 times the account",
    ("makings.cc.Scene.createWithSize", "1000000kB"):
        "still running after 40 s (49434 made); 294 MiB resident, past 1.5 times the account",
    ("makings.cc.Scene.createWithSize", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.ScrollView.create", "1000000kB"):
        "226 MiB resident, past 1.5 times the account",
    ("makings.cc.SpotLight.create", "1000000kB"):
        "SIGSEGV (188090 made); 354 MiB resident, past 1.5 times the account",
    ("makings.cc.SpotLight.create", "4000000kB"):
        "still running after 40 s (1048575 made); 1226 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteBatchNode.create", "1000000kB"):
        "told: Error: made nothing; 357 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteBatchNode.create", "4000000kB"):
        "1303 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteBatchNode.createWithTexture", "1000000kB"):
        "told: Error: made nothing; 357 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteBatchNode.createWithTexture", "4000000kB"):
        "1305 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteFrame.create", "1000000kB"):
        "SIGSEGV (379365 made); 346 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteFrame.create", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.SpriteFrame.createWithTexture", "1000000kB"):
        "349 MiB resident, past 1.5 times the account",
    ("makings.cc.SpriteFrame.createWithTexture", "4000000kB"):
        "SIGSEGV (2443554 made); 1234 MiB resident, past 1.5 times the account",
    ("makings.cc.TMXMapInfo.create", "1000000kB"):
        "ended before its end",
    ("makings.cc.TMXTiledMap.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TMXTiledMap.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TableViewCell.create", "1000000kB"):
        "SIGSEGV (193451 made); 348 MiB resident, past 1.5 times the account",
    ("makings.cc.Technique.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.cc.Technique.create", "4000000kB"):
        "SIGSEGV (749126 made); 1207 MiB resident, past 1.5 times the account",
    ("makings.cc.Technique.createWithGLProgramState", "1000000kB"):
        "SIGABRT before its end",
    ("makings.cc.Technique.createWithGLProgramState", "4000000kB"):
        "1211 MiB resident, past 1.5 times the account",
    ("makings.cc.TextFieldTTF.create", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.cc.TransitionCrossFade.create", "1000000kB"):
        "still running after 40 s (16944 made); 322 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionCrossFade.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionFade.create", "1000000kB"):
        "still running after 40 s (16478 made); 413 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFadeBL.create", "1000000kB"):
        "still running after 40 s (16477 made); 335 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFadeBL.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionFadeDown.create", "1000000kB"):
        "still running after 40 s (16924 made); 336 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFadeDown.create", "4000000kB"):
        "SIGABRT (117064 made); 1296 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFadeTR.create", "1000000kB"):
        "still running after 40 s (16924 made); 336 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFadeTR.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionFadeUp.create", "1000000kB"):
        "still running after 40 s (16478 made); 333 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFlipAngular.create", "1000000kB"):
        "still running after 40 s (16477 made); 325 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFlipAngular.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionFlipX.create", "1000000kB"):
        "still running after 40 s (16943 made); 328 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFlipX.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionFlipY.create", "1000000kB"):
        "still running after 40 s (16477 made); 326 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionFlipY.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionJumpZoom.create", "1000000kB"):
        "still running after 40 s (16477 made); 322 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionJumpZoom.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionMoveInB.create", "1000000kB"):
        "still running after 40 s (16924 made); 307 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionMoveInB.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionMoveInL.create", "1000000kB"):
        "still running after 40 s (16924 made); 307 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionMoveInL.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionMoveInR.create", "1000000kB"):
        "still running after 40 s (16925 made); 308 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionMoveInR.create", "4000000kB"):
        "SIGABRT (132979 made); 1294 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionMoveInT.create", "1000000kB"):
        "still running after 40 s (16477 made); 303 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionMoveInT.create", "4000000kB"):
        "SIGABRT (132962 made); 1296 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionPageTurn.create", "1000000kB"):
        "still running after 40 s (16478 made); 365 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionPageTurn.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionProgress.create", "1000000kB"):
        "still running after 40 s (16562 made); 301 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgress.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionProgressHorizontal.create", "1000000kB"):
        "still running after 40 s (16478 made); 302 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressHorizontal.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionProgressInOut.create", "1000000kB"):
        "still running after 40 s (16926 made); 305 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressInOut.create", "4000000kB"):
        "exit status 1 before its end",
    ("makings.cc.TransitionProgressOutIn.create", "1000000kB"):
        "still running after 40 s (16924 made); 305 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressRadialCCW.create", "1000000kB"):
        "still running after 40 s (16925 made); 305 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressRadialCCW.create", "4000000kB"):
        "exit status 1 before its end",
    ("makings.cc.TransitionProgressRadialCW.create", "1000000kB"):
        "still running after 40 s (16925 made); 305 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressVertical.create", "1000000kB"):
        "still running after 40 s (16925 made); 306 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionProgressVertical.create", "4000000kB"):
        "exit status 1 before its end",
    ("makings.cc.TransitionRotoZoom.create", "1000000kB"):
        "still running after 40 s (16478 made); 325 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionRotoZoom.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionScene.create", "1000000kB"):
        "still running after 40 s (16496 made); 292 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionScene.create", "4000000kB"):
        "still running after 40 s (132962 made); 1236 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSceneOriented.create", "1000000kB"):
        "still running after 40 s (16478 made); 291 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSceneOriented.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionShrinkGrow.create", "1000000kB"):
        "still running after 40 s (16477 made); 312 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionShrinkGrow.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionSlideInB.create", "1000000kB"):
        "still running after 40 s (16925 made); 316 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSlideInL.create", "1000000kB"):
        "still running after 40 s (16924 made); 315 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSlideInL.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionSlideInR.create", "1000000kB"):
        "still running after 40 s (16943 made); 318 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSlideInT.create", "1000000kB"):
        "still running after 40 s (16478 made); 311 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSlideInT.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionSplitCols.create", "1000000kB"):
        "still running after 40 s (16925 made); 352 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSplitCols.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionSplitRows.create", "1000000kB"):
        "still running after 40 s (16477 made); 374 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionSplitRows.create", "4000000kB"):
        "SIGSEGV (117064 made); 1297 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionTurnOffTiles.create", "1000000kB"):
        "still running after 40 s (16924 made); 339 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionTurnOffTiles.create", "4000000kB"):
        "SIGABRT (117064 made); 1296 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionZoomFlipAngular.create", "1000000kB"):
        "still running after 40 s (16477 made); 339 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionZoomFlipAngular.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionZoomFlipX.create", "1000000kB"):
        "still running after 40 s (16477 made); 339 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionZoomFlipX.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc.TransitionZoomFlipY.create", "1000000kB"):
        "still running after 40 s (16925 made); 341 MiB resident, past 1.5 times the account",
    ("makings.cc.TransitionZoomFlipY.create", "4000000kB"):
        "SIGABRT before its end",
    ("makings.cc._Reader.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.ccs.ActionTimeline.create", "1000000kB"):
        "222 MiB resident, past 1.5 times the account",
    ("makings.ccs.ActionTimelineData.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.AlphaFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.AnchorPointFrame.create", "1000000kB"):
        "385 MiB resident, past 1.5 times the account",
    ("makings.ccs.AnimationData.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.ccs.BaseData.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.BatchNode.create", "1000000kB"):
        "SIGSEGV (191226 made); 349 MiB resident, past 1.5 times the account",
    ("makings.ccs.BlendFuncFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.Bone.create", "1000000kB"):
        "told: Error: made nothing; 415 MiB resident, past 1.5 times the account",
    ("makings.ccs.BoneNode.create", "1000000kB"):
        "SIGSEGV (150764 made); 349 MiB resident, past 1.5 times the account",
    ("makings.ccs.ColliderDetector.create", "1000000kB"):
        "SIGSEGV (683749 made); 342 MiB resident, past 1.5 times the account",
    ("makings.ccs.ColorFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.ComAttribute.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.ComAudio.create", "1000000kB"):
        "402 MiB resident, past 1.5 times the account",
    ("makings.ccs.ComController.create", "1000000kB"):
        "409 MiB resident, past 1.5 times the account",
    ("makings.ccs.ComExtensionData.create", "1000000kB"):
        "349 MiB resident, past 1.5 times the account",
    ("makings.ccs.ComRender.create", "1000000kB"):
        "SIGSEGV (644233 made); 343 MiB resident, past 1.5 times the account",
    ("makings.ccs.ContourData.create", "1000000kB"):
        "341 MiB resident, past 1.5 times the account",
    ("makings.ccs.DecorativeDisplay.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.DisplayManager.create", "1000000kB"):
        "350 MiB resident, past 1.5 times the account",
    ("makings.ccs.EventFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.InnerActionFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.MovementData.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.ccs.PositionFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.RotationFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.RotationSkewFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.ScaleFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.SkeletonNode.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.ccs.SkewFrame.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.Skin.create", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.ccs.TextureData.create", "1000000kB"):
        "346 MiB resident, past 1.5 times the account",
    ("makings.ccs.TextureFrame.create", "1000000kB"):
        "406 MiB resident, past 1.5 times the account",
    ("makings.ccs.Timeline.create", "1000000kB"):
        "384 MiB resident, past 1.5 times the account",
    ("makings.ccs.Tween.create", "1000000kB"):
        "SIGSEGV (55791 made); 349 MiB resident, past 1.5 times the account",
    ("makings.ccs.VisibleFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccs.ZOrderFrame.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.Button.create", "1000000kB"):
        "257 MiB resident, past 1.5 times the account",
    ("makings.ccui.EditBox.create", "1000000kB"):
        "373 MiB resident, past 1.5 times the account",
    ("makings.ccui.HBox.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.ImageView.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.ccui.Layout with a coloured background", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.Layout with a coloured background", "4000000kB"):
        "exit status 1 (350102 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1292 MiB resident, past 1.5 times the account",
    ("makings.ccui.Layout.create", "1000000kB"):
        "SIGSEGV (88743 made); 349 MiB resident, past 1.5 times the account",
    ("makings.ccui.LayoutComponent.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.ccui.LayoutParameter.create", "1000000kB"):
        "391 MiB resident, past 1.5 times the account",
    ("makings.ccui.LinearLayoutParameter.create", "1000000kB"):
        "391 MiB resident, past 1.5 times the account",
    ("makings.ccui.ListView.create", "1000000kB"):
        "351 MiB resident, past 1.5 times the account",
    ("makings.ccui.LoadingBar.create", "1000000kB"):
        "SIGSEGV (40120 made); 349 MiB resident, past 1.5 times the account",
    ("makings.ccui.PageView.create", "1000000kB"):
        "325 MiB resident, past 1.5 times the account",
    ("makings.ccui.RadioButtonGroup.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.RelativeBox.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.ccui.RelativeLayoutParameter.create", "1000000kB"):
        "348 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichElementImage.create", "1000000kB"):
        "told: Error: made nothing; 350 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichElementText.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichElementText.create", "4000000kB"):
        "1220 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichElementText.create #2", "1000000kB"):
        "told: Error: the list moved: new ccui.PageView",
    ("makings.ccui.RichText with an element", "1000000kB"):
        "322 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichText with an element", "4000000kB"):
        "exit status 1 (72910 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1309 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichText.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.RichText.createWithXML", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.Scale9Sprite.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.ccui.Scale9Sprite.createWithSpriteFrame", "1000000kB"):
        "SIGABRT before its end",
    ("makings.ccui.ScrollView.create", "1000000kB"):
        "398 MiB resident, past 1.5 times the account",
    ("makings.ccui.ScrollViewBar.create", "1000000kB"):
        "374 MiB resident, past 1.5 times the account",
    ("makings.ccui.TabControl.create", "1000000kB"):
        "SIGSEGV (129673 made); 350 MiB resident, past 1.5 times the account",
    ("makings.ccui.Text.create", "1000000kB"):
        "300 MiB resident, past 1.5 times the account",
    ("makings.ccui.TextField.create", "1000000kB"):
        "280 MiB resident, past 1.5 times the account",
    ("makings.ccui.UICCTextField.create", "1000000kB"):
        "still running after 40 s (24717 made); 296 MiB resident, past 1.5 times the account",
    ("makings.ccui.VBox.create", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.ccui.VideoPlayer.create", "1000000kB"):
        "SIGSEGV (110094 made); 350 MiB resident, past 1.5 times the account",
    ("makings.ccui.WebView.create", "1000000kB"):
        "exit status 1 before its end",
    ("makings.ccui.Widget.create", "1000000kB"):
        "told: Error: made nothing; 352 MiB resident, past 1.5 times the account",
    ("makings.jsb.Animation3D.create", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.jsb.BillBoard.create", "1000000kB"):
        "SIGSEGV (118068 made); 379 MiB resident, past 1.5 times the account",
    ("makings.jsb.BillBoard.createWithTexture", "1000000kB"):
        "SIGABRT before its end",
    ("makings.jsb.Bundle3D.createBundle", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.jsb.NavMesh.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.jsb.NavMeshAgent.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.jsb.NavMeshObstacle.create", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.jsb.PUParticleSystem3D.create", "1000000kB"):
        "SIGSEGV (119261 made); 350 MiB resident, past 1.5 times the account",
    ("makings.jsb.Physics3D6DofConstraint.create", "1000000kB"):
        "exit status 1 before its end",
    ("makings.jsb.Physics3DComponent.create", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.jsb.Physics3DConeTwistConstraint.create", "1000000kB"):
        "exit status 1 before its end",
    ("makings.jsb.Physics3DHingeConstraint.create", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.jsb.Physics3DPointToPointConstraint.create", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.jsb.Physics3DRigidBody.create", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.jsb.Physics3DShape.createBox", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.jsb.Physics3DShape.createCapsule", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.jsb.Physics3DShape.createCylinder", "1000000kB"):
        "SIGSEGV (499439 made); 350 MiB resident, past 1.5 times the account",
    ("makings.jsb.Physics3DShape.createSphere", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.jsb.Physics3DSliderConstraint.create", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.jsb.PhysicsSprite3D.create", "1000000kB"):
        "exit status 127 before its end; cannot allocate memory for thread-local data",
    ("makings.jsb.Skybox.create", "1000000kB"):
        "still running after 40 s (29811 made); 428 MiB resident, past 1.5 times the account",
    ("makings.jsb.Sprite3D.create", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.jsb.Terrain.create", "1000000kB"):
        "SIGABRT before its end",
    ("makings.jsb.TextureCube.create", "1000000kB"):
        "told: Error: made nothing; 353 MiB resident, past 1.5 times the account",
    ("makings.new JavaScriptObjCBridge", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new cc.ActionFloat", "1000000kB"):
        "233 MiB resident, past 1.5 times the account",
    ("makings.new cc.ActionFloat", "4000000kB"):
        "900 MiB resident, past 1.5 times the account",
    ("makings.new cc.ActionManager", "1000000kB"):
        "410 MiB resident, past 1.5 times the account",
    ("makings.new cc.AmbientLight", "1000000kB"):
        "told: TypeError: cc.AmbientLight: cc.AmbientLight.create made nothing of these argumen; "
        "355 MiB resident, past 1.5 times the account",
    ("makings.new cc.Animate", "1000000kB"):
        "311 MiB resident, past 1.5 times the account",
    ("makings.new cc.Animate", "4000000kB"):
        "SIGSEGV (785535 made); 1223 MiB resident, past 1.5 times the account",
    ("makings.new cc.Animation", "1000000kB"):
        "342 MiB resident, past 1.5 times the account",
    ("makings.new cc.Animation", "4000000kB"):
        "SIGSEGV (3479731 made); 1211 MiB resident, past 1.5 times the account",
    ("makings.new cc.AnimationCache", "1000000kB"):
        "SIGSEGV (644236 made); 343 MiB resident, past 1.5 times the account",
    ("makings.new cc.AnimationCache", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.AnimationFrame", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.AssetsManager", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.AtlasNode", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.AtlasNode", "4000000kB"):
        "told: TypeError: cc.AtlasNode: cc.AtlasNode.create made nothing of these arguments; 1313"
        " MiB resident, past 1.5 times the account",
    ("makings.new cc.BuilderAnimationManager", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.CallFunc", "1000000kB"):
        "290 MiB resident, past 1.5 times the account",
    ("makings.new cc.Camera", "1000000kB"):
        "still running after 40 s (120647 made); 353 MiB resident, past 1.5 times the account",
    ("makings.new cc.Camera", "4000000kB"):
        "still running after 40 s (685588 made); 1237 MiB resident, past 1.5 times the account",
    ("makings.new cc.CameraBackgroundBrush", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.CameraBackgroundBrush", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.CameraBackgroundColorBrush", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new cc.CameraBackgroundColorBrush", "4000000kB"):
        "1221 MiB resident, past 1.5 times the account",
    ("makings.new cc.CameraBackgroundDepthBrush", "1000000kB"):
        "told: TypeError: cc.CameraBackgroundDepthBrush: cc.CameraBackgroundDepthBrush.create m; "
        "350 MiB resident, past 1.5 times the account",
    ("makings.new cc.CameraBackgroundDepthBrush", "4000000kB"):
        "1265 MiB resident, past 1.5 times the account",
    ("makings.new cc.CameraBackgroundSkyBoxBrush", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.CameraBackgroundSkyBoxBrush", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.CardinalSplineBy", "1000000kB"):
        "228 MiB resident, past 1.5 times the account",
    ("makings.new cc.CardinalSplineBy", "4000000kB"):
        "881 MiB resident, past 1.5 times the account",
    ("makings.new cc.CardinalSplineTo", "1000000kB"):
        "228 MiB resident, past 1.5 times the account",
    ("makings.new cc.CardinalSplineTo", "4000000kB"):
        "883 MiB resident, past 1.5 times the account",
    ("makings.new cc.ClippingNode", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.ClippingNode", "4000000kB"):
        "told: TypeError: cc.ClippingNode: cc.ClippingNode.create made nothing of these argumen; "
        "1281 MiB resident, past 1.5 times the account",
    ("makings.new cc.Component", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Component", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Control", "1000000kB"):
        "243 MiB resident, past 1.5 times the account",
    ("makings.new cc.ControlButton", "1000000kB"):
        "267 MiB resident, past 1.5 times the account",
    ("makings.new cc.ControlHuePicker", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.ControlSaturationBrightnessPicker", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.ControlStepper", "1000000kB"):
        "231 MiB resident, past 1.5 times the account",
    ("makings.new cc.ControlSwitch", "1000000kB"):
        "379 MiB resident, past 1.5 times the account",
    ("makings.new cc.DirectionLight", "1000000kB"):
        "told: TypeError: cc.DirectionLight: cc.DirectionLight.create made nothing of these arg; "
        "347 MiB resident, past 1.5 times the account",
    ("makings.new cc.DirectionLight", "4000000kB"):
        "still running after 40 s (1048575 made); 1236 MiB resident, past 1.5 times the account",
    ("makings.new cc.DrawNode", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.DrawNode", "4000000kB"):
        "1242 MiB resident, past 1.5 times the account",
    ("makings.new cc.DrawNode3D", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.Effect3DOutline", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new cc.EffectSprite3D", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.Event", "1000000kB"):
        "341 MiB resident, past 1.5 times the account",
    ("makings.new cc.Event", "4000000kB"):
        "SIGSEGV (4128298 made); 1233 MiB resident, past 1.5 times the account",
    ("makings.new cc.EventAcceleration", "1000000kB"):
        "395 MiB resident, past 1.5 times the account",
    ("makings.new cc.EventAcceleration", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.EventCustom", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.EventDispatcher", "1000000kB"):
        "352 MiB resident, past 1.5 times the account",
    ("makings.new cc.EventFocus", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.EventFocus", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.EventKeyboard", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.EventMouse", "1000000kB"):
        "345 MiB resident, past 1.5 times the account",
    ("makings.new cc.EventMouse", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.EventTouch", "1000000kB"):
        "350 MiB resident, past 1.5 times the account",
    ("makings.new cc.EventTouch", "4000000kB"):
        "SIGSEGV (2591958 made); 1217 MiB resident, past 1.5 times the account",
    ("makings.new cc.GLNode", "1000000kB"):
        "SIGSEGV (271009 made); 404 MiB resident, past 1.5 times the account",
    ("makings.new cc.GLProgram", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.GLProgram", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.Image", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Image", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Label", "1000000kB"):
        "237 MiB resident, past 1.5 times the account",
    ("makings.new cc.Label", "4000000kB"):
        "1018 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelAtlas", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.LabelAtlas", "4000000kB"):
        "exit status 1 (180812 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1297 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelTTF", "1000000kB"):
        "295 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelTTF", "4000000kB"):
        "SIGSEGV (267899 made); 1294 MiB resident, past 1.5 times the account",
    ("makings.new cc.Layer", "1000000kB"):
        "SIGSEGV (180488 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new cc.Layer", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.LayerColor", "1000000kB"):
        "SIGSEGV (151252 made); 376 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerColor", "4000000kB"):
        "SIGSEGV (869671 made); 1291 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerGradient", "1000000kB"):
        "SIGABRT (181601 made); 416 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerGradient", "4000000kB"):
        "SIGSEGV (858891 made); 1291 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerMultiplex", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.LayerMultiplex", "4000000kB"):
        "SIGSEGV (1046451 made); 1245 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerRGBA", "1000000kB"):
        "SIGSEGV (177440 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerRGBA", "4000000kB"):
        "told: TypeError: cc.LayerRGBA: cc.LayerRGBA.create made nothing of these arguments; 1282"
        " MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItem", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.MenuItem", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.MenuItemAtlasFont", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.MenuItemFont", "1000000kB"):
        "294 MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItemImage", "1000000kB"):
        "exit status 127 before its end; cannot allocate memory for thread-local data",
    ("makings.new cc.MenuItemImage", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.MenuItemLabel", "1000000kB"):
        "322 MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItemLabel", "4000000kB"):
        "exit status 1 (72910 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1311 MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItemToggle", "1000000kB"):
        "287 MiB resident, past 1.5 times the account",
    ("makings.new cc.MotionStreak", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.NodeGrid", "1000000kB"):
        "SIGSEGV (145451 made); 357 MiB resident, past 1.5 times the account",
    ("makings.new cc.NodeGrid", "4000000kB"):
        "SIGSEGV (833497 made); 1273 MiB resident, past 1.5 times the account",
    ("makings.new cc.NodeRGBA", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.ParallaxNode", "1000000kB"):
        "told: TypeError: cc.ParallaxNode: cc.ParallaxNode.create made nothing of these argumen; "
        "394 MiB resident, past 1.5 times the account",
    ("makings.new cc.ParticleBatchNode", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.ParticleBatchNode", "4000000kB"):
        "1259 MiB resident, past 1.5 times the account",
    ("makings.new cc.ParticleData", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.ParticleData", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.PhysicsDebugNode", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.PhysicsSprite", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.PointLight", "1000000kB"):
        "SIGSEGV (183493 made); 352 MiB resident, past 1.5 times the account",
    ("makings.new cc.PointLight", "4000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.ProtectedNode", "1000000kB"):
        "SIGSEGV (180487 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new cc.RenderTexture", "1000000kB"):
        "249 MiB resident, past 1.5 times the account",
    ("makings.new cc.Scene", "1000000kB"):
        "still running after 40 s (50772 made); 299 MiB resident, past 1.5 times the account",
    ("makings.new cc.Scene", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Scheduler", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Scheduler", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.ScrollView", "1000000kB"):
        "228 MiB resident, past 1.5 times the account",
    ("makings.new cc.ShaderCache", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.SpotLight", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.SpotLight", "4000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.SpriteBatchNode", "1000000kB"):
        "told: TypeError: cc.SpriteBatchNode: cc.SpriteBatchNode.create made nothing of these a; "
        "358 MiB resident, past 1.5 times the account",
    ("makings.new cc.SpriteBatchNode", "4000000kB"):
        "told: TypeError: cc.SpriteBatchNode: cc.SpriteBatchNode.create made nothing of these a; "
        "1303 MiB resident, past 1.5 times the account",
    ("makings.new cc.SpriteFrame", "1000000kB"):
        "349 MiB resident, past 1.5 times the account",
    ("makings.new cc.SpriteFrame", "4000000kB"):
        "1297 MiB resident, past 1.5 times the account",
    ("makings.new cc.TMXLayer", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TMXLayer", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TMXLayerInfo", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.TMXLayerInfo", "4000000kB"):
        "1220 MiB resident, past 1.5 times the account",
    ("makings.new cc.TMXMapInfo", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.TMXObjectGroup", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.TMXObjectGroup", "4000000kB"):
        "1222 MiB resident, past 1.5 times the account",
    ("makings.new cc.TMXTiledMap", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TMXTiledMap", "4000000kB"):
        "SIGSEGV (91288 made); 1259 MiB resident, past 1.5 times the account",
    ("makings.new cc.TMXTilesetInfo", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TMXTilesetInfo", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TableView", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TableViewCell", "1000000kB"):
        "SIGSEGV (185589 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new cc.TextFieldTTF", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new cc.Texture2D", "1000000kB"):
        "409 MiB resident, past 1.5 times the account",
    ("makings.new cc.Texture2D", "4000000kB"):
        "1220 MiB resident, past 1.5 times the account",
    ("makings.new cc.TextureCache", "1000000kB"):
        "351 MiB resident, past 1.5 times the account",
    ("makings.new cc.TextureCache", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TileMapAtlas", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new cc.Touch", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.Touch", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TransitionCrossFade", "1000000kB"):
        "still running after 40 s (16925 made); 322 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionCrossFade", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionFade", "1000000kB"):
        "still running after 40 s (16924 made); 413 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFadeBL", "1000000kB"):
        "still running after 40 s (16478 made); 337 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFadeBL", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionFadeDown", "1000000kB"):
        "still running after 40 s (16924 made); 336 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFadeDown", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionFadeTR", "1000000kB"):
        "still running after 40 s (16926 made); 339 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFadeTR", "4000000kB"):
        "SIGABRT (123783 made); 1295 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFadeUp", "1000000kB"):
        "still running after 40 s (16477 made); 344 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFlipAngular", "1000000kB"):
        "still running after 40 s (16478 made); 328 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFlipAngular", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionFlipX", "1000000kB"):
        "still running after 40 s (16476 made); 325 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFlipX", "4000000kB"):
        "exit status 1 before its end",
    ("makings.new cc.TransitionFlipY", "1000000kB"):
        "still running after 40 s (16477 made); 328 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionFlipY", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionJumpZoom", "1000000kB"):
        "still running after 40 s (16924 made); 324 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionJumpZoom", "4000000kB"):
        "SIGABRT (137313 made); 1291 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInB", "1000000kB"):
        "still running after 40 s (16477 made); 304 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInB", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionMoveInL", "1000000kB"):
        "still running after 40 s (16926 made); 307 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInL", "4000000kB"):
        "exit status 1 (139951 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1290 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInR", "1000000kB"):
        "still running after 40 s (16478 made); 307 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInR", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionMoveInT", "1000000kB"):
        "still running after 40 s (16925 made); 308 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionMoveInT", "4000000kB"):
        "exit status 1 (139964 made); tessaro: cannot make the memory it asked for (out of "
        "memory); 1290 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionPageTurn", "1000000kB"):
        "still running after 40 s (16476 made); 368 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionPageTurn", "4000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.TransitionProgress", "1000000kB"):
        "still running after 40 s (16477 made); 301 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgress", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionProgressHorizontal", "1000000kB"):
        "still running after 40 s (16924 made); 304 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressHorizontal", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionProgressInOut", "1000000kB"):
        "still running after 40 s (16924 made); 305 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressInOut", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionProgressOutIn", "1000000kB"):
        "still running after 40 s (16925 made); 304 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressRadialCCW", "1000000kB"):
        "still running after 40 s (17823 made); 312 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressRadialCCW", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionProgressRadialCW", "1000000kB"):
        "still running after 40 s (16925 made); 306 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressVertical", "1000000kB"):
        "still running after 40 s (16476 made); 303 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionProgressVertical", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionRotoZoom", "1000000kB"):
        "still running after 40 s (16924 made); 328 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionRotoZoom", "4000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.TransitionScene", "1000000kB"):
        "still running after 40 s (16924 made); 297 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionScene", "4000000kB"):
        "still running after 40 s (131071 made); 1229 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSceneOriented", "1000000kB"):
        "still running after 40 s (17785 made); 302 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSceneOriented", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionShrinkGrow", "1000000kB"):
        "still running after 40 s (16946 made); 317 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionShrinkGrow", "4000000kB"):
        "exit status 1 before its end; uncaught exception: out of memory",
    ("makings.new cc.TransitionSlideInB", "1000000kB"):
        "still running after 40 s (16497 made); 312 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSlideInL", "1000000kB"):
        "still running after 40 s (16924 made); 315 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSlideInL", "4000000kB"):
        "SIGABRT (137330 made); 1290 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSlideInR", "1000000kB"):
        "still running after 40 s (16925 made); 315 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSlideInT", "1000000kB"):
        "still running after 40 s (16477 made); 313 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSlideInT", "4000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new cc.TransitionSplitCols", "1000000kB"):
        "still running after 40 s (16925 made); 354 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSplitCols", "4000000kB"):
        "SIGSEGV (116625 made); 1297 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSplitRows", "1000000kB"):
        "still running after 40 s (16478 made); 378 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionSplitRows", "4000000kB"):
        "SIGABRT (123783 made); 1296 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionTurnOffTiles", "1000000kB"):
        "still running after 40 s (16924 made); 336 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionTurnOffTiles", "4000000kB"):
        "SIGABRT (116611 made); 1296 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionZoomFlipAngular", "1000000kB"):
        "still running after 40 s (16924 made); 343 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionZoomFlipAngular", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc.TransitionZoomFlipX", "1000000kB"):
        "still running after 40 s (16478 made); 337 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionZoomFlipX", "4000000kB"):
        "SIGABRT (132312 made); 1297 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionZoomFlipY", "1000000kB"):
        "still running after 40 s (17161 made); 346 MiB resident, past 1.5 times the account",
    ("makings.new cc.TransitionZoomFlipY", "4000000kB"):
        "SIGABRT before its end",
    ("makings.new cc._Reader", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccs.ActionObject", "1000000kB"):
        "406 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ActionTimeline", "1000000kB"):
        "227 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ActionTimelineData", "1000000kB"):
        "340 MiB resident, past 1.5 times the account",
    ("makings.new ccs.AlphaFrame", "1000000kB"):
        "told: TypeError: ccs.AlphaFrame: takes no arguments (new ccs.AlphaFrame()), was given ; "
        "394 MiB resident, past 1.5 times the account",
    ("makings.new ccs.AnchorPointFrame", "1000000kB"):
        "told: TypeError: ccs.AnchorPointFrame: takes no arguments (new ccs.AnchorPointFrame()); "
        "383 MiB resident, past 1.5 times the account",
    ("makings.new ccs.AnimationData", "1000000kB"):
        "told: TypeError: ccs.AnimationData: ccs.AnimationData.create made nothing of these arg; "
        "350 MiB resident, past 1.5 times the account",
    ("makings.new ccs.BaseData", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new ccs.BlendFuncFrame", "1000000kB"):
        "349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.Bone", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccs.BoneNode", "1000000kB"):
        "SIGSEGV (146485 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ColorFrame", "1000000kB"):
        "SIGSEGV (571054 made); 347 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ComAttribute", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new ccs.ComAudio", "1000000kB"):
        "told: TypeError: ccs.ComAudio: takes no arguments (new ccs.ComAudio()), was given 0; 409"
        " MiB resident, past 1.5 times the account",
    ("makings.new ccs.ComController", "1000000kB"):
        "SIGSEGV (485530 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ComExtensionData", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new ccs.ComRender", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new ccs.ContourData", "1000000kB"):
        "SIGSEGV (688331 made); 343 MiB resident, past 1.5 times the account",
    ("makings.new ccs.DisplayManager", "1000000kB"):
        "SIGSEGV (66699 made); 350 MiB resident, past 1.5 times the account",
    ("makings.new ccs.EventFrame", "1000000kB"):
        "told: TypeError: ccs.EventFrame: takes no arguments (new ccs.EventFrame()), was given ; "
        "404 MiB resident, past 1.5 times the account",
    ("makings.new ccs.InnerActionFrame", "1000000kB"):
        "SIGSEGV (485517 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new ccs.MovementData", "1000000kB"):
        "SIGSEGV (485520 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new ccs.PositionFrame", "1000000kB"):
        "told: TypeError: ccs.PositionFrame: ccs.PositionFrame.create made nothing of these arg; "
        "349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ProcessBase", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new ccs.RotationFrame", "1000000kB"):
        "349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.RotationSkewFrame", "1000000kB"):
        "SIGSEGV (571044 made); 346 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ScaleFrame", "1000000kB"):
        "SIGSEGV (571054 made); 346 MiB resident, past 1.5 times the account",
    ("makings.new ccs.SkeletonNode", "1000000kB"):
        "SIGSEGV (105473 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.SkewFrame", "1000000kB"):
        "told: TypeError: ccs.SkewFrame: takes no arguments (new ccs.SkewFrame()), was given 0; "
        "349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.Skin", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccs.TextureData", "1000000kB"):
        "told: TypeError: ccs.TextureData: takes no arguments (new ccs.TextureData()), was give; "
        "394 MiB resident, past 1.5 times the account",
    ("makings.new ccs.TextureFrame", "1000000kB"):
        "told: TypeError: ccs.TextureFrame: takes no arguments (new ccs.TextureFrame()), was gi; "
        "410 MiB resident, past 1.5 times the account",
    ("makings.new ccs.Timeline", "1000000kB"):
        "told: TypeError: ccs.Timeline: takes no arguments (new ccs.Timeline()), was given 0; 404"
        " MiB resident, past 1.5 times the account",
    ("makings.new ccs.Tween", "1000000kB"):
        "SIGSEGV (55151 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new ccs.VisibleFrame", "1000000kB"):
        "told: TypeError: ccs.VisibleFrame: takes no arguments (new ccs.VisibleFrame()), was gi; "
        "394 MiB resident, past 1.5 times the account",
    ("makings.new ccs.ZOrderFrame", "1000000kB"):
        "told: TypeError: ccs.ZOrderFrame: takes no arguments (new ccs.ZOrderFrame()), was give; "
        "394 MiB resident, past 1.5 times the account",
    ("makings.new ccui.Button", "1000000kB"):
        "258 MiB resident, past 1.5 times the account",
    ("makings.new ccui.EditBox", "1000000kB"):
        "still running after 40 s (2780 made); 372 MiB resident, past 1.5 times the account",
    ("makings.new ccui.HBox", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new ccui.ImageView", "1000000kB"):
        "SIGABRT (44664 made); 389 MiB resident, past 1.5 times the account",
    ("makings.new ccui.Layout", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new ccui.LayoutComponent", "1000000kB"):
        "SIGSEGV (485520 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new ccui.LayoutParameter", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccui.LinearLayoutParameter", "1000000kB"):
        "SIGSEGV (688327 made); 343 MiB resident, past 1.5 times the account",
    ("makings.new ccui.ListView", "1000000kB"):
        "350 MiB resident, past 1.5 times the account",
    ("makings.new ccui.LoadingBar", "1000000kB"):
        "exit status 1 before its end; tessaro: cannot make the memory it asked for (out of "
        "memory)",
    ("makings.new ccui.PageView", "1000000kB"):
        "324 MiB resident, past 1.5 times the account",
    ("makings.new ccui.RadioButtonGroup", "1000000kB"):
        "SIGSEGV (128889 made); 350 MiB resident, past 1.5 times the account",
    ("makings.new ccui.RelativeBox", "1000000kB"):
        "told: TypeError: ccui.RelativeBox: ccui.RelativeBox.create made nothing of these argum; "
        "361 MiB resident, past 1.5 times the account",
    ("makings.new ccui.RelativeLayoutParameter", "1000000kB"):
        "told: TypeError: ccui.RelativeLayoutParameter: takes no arguments (new ccui.RelativeLa; "
        "410 MiB resident, past 1.5 times the account",
    ("makings.new ccui.RichElement", "1000000kB"):
        "341 MiB resident, past 1.5 times the account",
    ("makings.new ccui.RichElementImage", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccui.RichElementText", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new ccui.RichText", "1000000kB"):
        "told: TypeError: ccui.RichText: ccui.RichText.create made nothing of these arguments; "
        "358 MiB resident, past 1.5 times the account",
    ("makings.new ccui.Scale9Sprite", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new ccui.ScrollView", "1000000kB"):
        "403 MiB resident, past 1.5 times the account",
    ("makings.new ccui.ScrollViewBar", "1000000kB"):
        "343 MiB resident, past 1.5 times the account",
    ("makings.new ccui.Text", "1000000kB"):
        "287 MiB resident, past 1.5 times the account",
    ("makings.new ccui.TextField", "1000000kB"):
        "262 MiB resident, past 1.5 times the account",
    ("makings.new ccui.UICCTextField", "1000000kB"):
        "still running after 40 s (24716 made); 298 MiB resident, past 1.5 times the account",
    ("makings.new ccui.VBox", "1000000kB"):
        "told: TypeError: ccui.VBox: ccui.VBox.create made nothing of these arguments; 357 MiB "
        "resident, past 1.5 times the account",
    ("makings.new ccui.VideoPlayer", "1000000kB"):
        "told: TypeError: ccui.VideoPlayer: ccui.VideoPlayer.create made nothing of these argum; "
        "353 MiB resident, past 1.5 times the account",
    ("makings.new ccui.WebView", "1000000kB"):
        "SIGABRT (131071 made); 412 MiB resident, past 1.5 times the account",
    ("makings.new ccui.Widget", "1000000kB"):
        "SIGSEGV (133507 made); 349 MiB resident, past 1.5 times the account",
    ("makings.new cp.Space", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Animate3D", "1000000kB"):
        "232 MiB resident, past 1.5 times the account",
    ("makings.new jsb.AttachNode", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.AudioProfile", "1000000kB"):
        "347 MiB resident, past 1.5 times the account",
    ("makings.new jsb.AutoPolygon", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.BillBoard", "1000000kB"):
        "SIGSEGV (115364 made); 376 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Bundle3D", "1000000kB"):
        "352 MiB resident, past 1.5 times the account",
    ("makings.new jsb.FinalizeHook", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new jsb.Mesh", "1000000kB"):
        "exit status 1 before its end",
    ("makings.new jsb.NavMesh", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new jsb.NavMeshAgent", "1000000kB"):
        "SIGSEGV (373266 made); 346 MiB resident, past 1.5 times the account",
    ("makings.new jsb.NavMeshObstacle", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new jsb.PUParticleSystem3D", "1000000kB"):
        "SIGSEGV (111242 made); 341 MiB resident, past 1.5 times the account",
    ("makings.new jsb.ParticleSystem3D", "1000000kB"):
        "SIGSEGV (168528 made); 348 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Physics3D6DofConstraint", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DComponent", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DConeTwistConstraint", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DHingeConstraint", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DPointToPointConstraint", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DRigidBody", "1000000kB"):
        "SIGSEGV before its end",
    ("makings.new jsb.Physics3DShape", "1000000kB"):
        "SIGSEGV (683765 made); 342 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Physics3DSliderConstraint", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.Physics3DWorld", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.PhysicsSprite3D", "1000000kB"):
        "SIGABRT before its end",
    ("makings.new jsb.PolygonInfo", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.Skeleton3D", "1000000kB"):
        "SIGSEGV before its end; [unhandlable oom] Failed to allocate new chunk during GC",
    ("makings.new jsb.Skybox", "1000000kB"):
        "still running after 40 s (29685 made); 427 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Sprite3D", "1000000kB"):
        "still running after 40 s before its end",
    ("makings.new jsb.Terrain", "1000000kB"):
        "SIGABRT (447 made); 430 MiB resident, past 1.5 times the account",
    ("makings.new jsb.TextureCube", "1000000kB"):
        "SIGABRT before its end",
}
