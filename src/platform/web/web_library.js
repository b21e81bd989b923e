// The imports of the browser build (web_canvas.h): each hands its arguments to the page's own
// script, vials_page.js, which keeps the canvas, the atlases, the storage and the sound.
mergeInto(LibraryManager.library, {
  vials_canvas_begin: function (w, h, r, g, b, a) { VialsPage.begin(w, h, r, g, b, a); },
  vials_canvas_area: function (x0, y0, x1, y1, r, g, b, a) { VialsPage.area(x0, y0, x1, y1, r, g, b, a); },
  vials_canvas_clip: function (m, w, h, radius) { VialsPage.clip(HEAPF64, m >> 3, w, h, radius); },
  vials_canvas_unclip: function () { VialsPage.unclip(); },
  vials_canvas_sprite_id: function (name) { return VialsPage.spriteId(UTF8ToString(name)); },
  vials_canvas_sprite: function (id, m, w, h, px, py, rgba, preserve) {
    VialsPage.sprite(id, HEAPF64, m >> 3, w, h, px, py, HEAPF32, rgba >> 2, preserve);
  },
  vials_canvas_line: function (m, x0, y0, x1, y1, c0, c1, width, round) {
    VialsPage.line(HEAPF64, m >> 3, x0, y0, x1, y1, HEAPF32, c0 >> 2, c1 >> 2, width, round);
  },
  vials_canvas_path: function (m, points, count, rgba, gx0, gy0, gx1, gy1, stops, stopCount) {
    VialsPage.path(HEAPF64, m >> 3, points >> 3, count, HEAPF32, rgba >> 2, gx0, gy0, gx1, gy1, stops >> 3, stopCount);
  },
  vials_canvas_text: function (text, family, weight, italic, size, m, w, h, px, py, rgba, ah, av, wrap, words, ow,
                               orgba, sx, sy, srgba) {
    VialsPage.text(UTF8ToString(text), UTF8ToString(family), weight, italic, size, HEAPF64, m >> 3, w, h, px, py,
                   HEAPF32, rgba >> 2, ah, av, wrap, words, ow, orgba >> 2, sx, sy, srgba >> 2);
  },
  vials_canvas_text_layout: function (text, family, weight, italic, size, w, h, ah, av, wrap, words, out) {
    var r = VialsPage.textLayout(UTF8ToString(text), UTF8ToString(family), weight, italic, size, w, h, ah, av, wrap, words);
    HEAPF64.set(r, out >> 3);
  },
  vials_canvas_end: function () { VialsPage.end(); },
  vials_canvas_pixel: function (x, y) { return VialsPage.pixel(x, y); },

  vials_storage_get: function (key) {
    var value = VialsPage.storageGet(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  },
  vials_storage_set: function (key, value) { return VialsPage.storageSet(UTF8ToString(key), UTF8ToString(value)); },
  vials_storage_remove: function (key) { VialsPage.storageRemove(UTF8ToString(key)); },
  vials_storage_keys: function () {
    var value = VialsPage.storageKeys().join('\n');
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  },

  vials_audio_clip: function (id, samples, frames, channels, rate) {
    VialsPage.audioClip(id, HEAPF32.slice(samples >> 2, (samples >> 2) + frames * channels), frames, channels, rate);
  },
  vials_audio_start: function (voice, clip, offset, loop, volume) { VialsPage.audioStart(voice, clip, offset, loop, volume); },
  vials_audio_stop: function (voice) { VialsPage.audioStop(voice); },
  vials_audio_volume: function (voice, volume) { VialsPage.audioVolume(voice, volume); },
  vials_audio_pause: function (paused) { VialsPage.audioPause(paused); },
  vials_vibrate: function (list, count) {
    VialsPage.vibrate(Array.from(HEAP32.subarray(list >> 2, (list >> 2) + count)));
  },

  vials_page_picture: function (w, h) {
    var size = VialsPage.picture();
    HEAP32[w >> 2] = size[0];
    HEAP32[h >> 2] = size[1];
  },
  vials_page_frame_done: function (ms, painted) { VialsPage.frameDone(ms, painted); },
});
