// The page around the game: the canvas at the device's pixel ratio filling the window, the
// atlases and fonts the painter draws from, pointer input, localStorage, WebAudio and
// vibration, and the test hook window.vials.
'use strict';

var VialsPage = (function () {
  var STORAGE_PREFIX = 'vials/';
  var canvas = document.getElementById('vials');
  // Desynchronized: the canvas draws into the picture shown instead of copying it first every
  // frame, which is most of a small repaint's cost; browsers without it ignore the hint.
  var ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
  var atlas = null;                  // the manifest
  var pages = [];                    // its page images
  var sprites = [];                  // by the game's sprite number: manifest entries
  var tinted = new Map();            // multiply-tinted pictures, by sprite, image and colour
  var layouts = new Map();           // laid-out texts, by text, font and box
  var inArea = false;                // painting a rectangle of the frame
  var picture = [1, 1];
  var warned = new Set();
  // misshapen: the sprites drawn stretched out of the shape they were painted at, by name and
  // pixel size (none should be: each is painted at its shape, sliced, or kept in aspect).
  var stats = { firstFrameMs: null, frames: [], painted: 0, stamp: false, misshapen: {} };

  // [SECTION] layout

  // The picture fills the whole window, whatever its shape, as the desktop's window does: the
  // scene lays itself out for the frame it is given.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var cssW = Math.max(1, window.innerWidth), cssH = Math.max(1, window.innerHeight);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = '0px';
    canvas.style.top = '0px';
    picture = [Math.max(1, Math.round(cssW * ratio)), Math.max(1, Math.round(cssH * ratio))];
    if (canvas.width !== picture[0] || canvas.height !== picture[1]) {
      canvas.width = picture[0];
      canvas.height = picture[1];
    }
  }

  function framePixel(event) {
    var r = canvas.getBoundingClientRect();
    return [(event.clientX - r.left) * canvas.width / r.width, (event.clientY - r.top) * canvas.height / r.height];
  }

  // [SECTION] drawing

  function hex(r, g, b) {
    function two(v) { var s = Math.round(Math.min(1, Math.max(0, v)) * 255).toString(16).toUpperCase(); return s.length < 2 ? '0' + s : s; }
    return two(r) + two(g) + two(b);
  }
  function css(heap, i) {
    return 'rgba(' + Math.round(heap[i] * 255) + ',' + Math.round(heap[i + 1] * 255) + ',' + Math.round(heap[i + 2] * 255) + ',' + heap[i + 3] + ')';
  }
  function setMatrix(heap, m) { ctx.setTransform(heap[m], heap[m + 1], heap[m + 2], heap[m + 3], heap[m + 4], heap[m + 5]); }

  // How far apart two shapes (width over height) are.
  function shapeApart(w, h, pw, ph) { return Math.abs(Math.log((w / h) / (pw / ph))); }

  // The image of a list closest to the size shown: among those painted at the shape nearest the
  // one shown, the first not smaller when there is one.
  function pick(images, pw, ph) {
    var nearest = Infinity;
    for (var i = 0; i < images.length; ++i) nearest = Math.min(nearest, shapeApart(images[i].w, images[i].h, pw, ph));
    var best = null;
    for (i = 0; i < images.length; ++i) {
      if (shapeApart(images[i].w, images[i].h, pw, ph) > nearest + 0.02) continue;
      best = images[i];
      if (images[i].w >= pw * 0.95 && images[i].h >= ph * 0.95) break;
    }
    return best;
  }

  // [SECTION] pictures shown at another shape than painted. The art sizes its corners, rims
  // and edges by the picture's shorter side, so a picture sliced nine ways keeps its corners
  // and edges at the scale of the shorter side shown and stretches only its middles; the
  // manifest gives each sliceable sprite its insets (top, right, bottom, left) as shares of
  // the shorter side.

  // Where the nine pieces start and end, across one axis: in the image (`from`, pixels) and in
  // the box (`to`, pixels); `k` is the box's pixels a pixel of the image, at the corners' scale.
  function cuts(size, lead, trail, shown, k) {
    var most = Math.max(0, Math.floor((size - 1) / 2));
    lead = Math.min(Math.round(lead), most); trail = Math.min(Math.round(trail), most);
    var a = lead * k, b = trail * k;
    if (a + b > shown) { var f = shown / (a + b); a *= f; b *= f; }
    return { from: [0, lead, size - trail, size], to: [0, a, shown - b, shown] };
  }

  // Draws `picture` (of `image`'s size) sliced nine ways over the whole pixels (x, y, w, h) of
  // the context, the cuts on whole pixels too, so the pieces abut without a seam.
  function drawSliced(target, picture, image, slice, x, y, w, h) {
    var u = Math.min(image.w, image.h), k = Math.min(w, h) / u;
    var cx = cuts(image.w, slice[3] * u, slice[1] * u, w, k);
    var cy = cuts(image.h, slice[0] * u, slice[2] * u, h, k);
    cx.to = cx.to.map(Math.round); cy.to = cy.to.map(Math.round);
    for (var j = 0; j < 3; ++j) {
      var sh = cy.from[j + 1] - cy.from[j], dh = cy.to[j + 1] - cy.to[j];
      if (sh <= 0 || dh <= 0) continue;
      for (var i = 0; i < 3; ++i) {
        var sw = cx.from[i + 1] - cx.from[i], dw = cx.to[i + 1] - cx.to[i];
        if (sw <= 0 || dw <= 0) continue;
        target.drawImage(picture, cx.from[i], cy.from[j], sw, sh, x + cx.to[i], y + cy.to[j], dw, dh);
      }
    }
  }

  // A sliced picture at a whole-pixel size, for a box drawn turned or mirrored: made once, so
  // the pieces join before the transform, not along seams after it.
  var slicedPictures = new Map(), slicedPixels = 0;
  function slicedPicture(picture, image, slice, rw, rh, key) {
    key += '/' + rw + 'x' + rh;
    var found = slicedPictures.get(key);
    if (found) return found;
    var c = document.createElement('canvas');
    c.width = rw; c.height = rh;
    drawSliced(c.getContext('2d'), picture, image, slice, 0, 0, rw, rh);
    // Kept to about 16 million pixels, the oldest let go first.
    while (slicedPixels > (1 << 24) && slicedPictures.size > 0) {
      var oldest = slicedPictures.keys().next().value;
      var old = slicedPictures.get(oldest);
      slicedPixels -= old.width * old.height;
      slicedPictures.delete(oldest);
    }
    slicedPictures.set(key, c);
    slicedPixels += rw * rh;
    return c;
  }

  // An atlas picture on a canvas of its own, made at its first use. Drawing from the page
  // images themselves makes the browser decode whole pages again whenever its decode cache
  // drops them, which it does every frame once a frame uses a few pages.
  function source(image) {
    if (image.canvas) return image.canvas;
    var c = document.createElement('canvas');
    c.width = image.w; c.height = image.h;
    c.getContext('2d').drawImage(pages[image.page], image.x, image.y, image.w, image.h, 0, 0, image.w, image.h);
    image.canvas = c;
    return c;
  }

  function tint(image, key, r, g, b) {
    var found = tinted.get(key);
    if (found) return found;
    var c = document.createElement('canvas');
    c.width = image.w; c.height = image.h;
    var t = c.getContext('2d');
    t.drawImage(source(image), 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
    t.fillRect(0, 0, image.w, image.h);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(source(image), 0, 0);
    if (tinted.size > 512) tinted.delete(tinted.keys().next().value);
    tinted.set(key, c);
    return c;
  }

  // [SECTION] text, laid out as the desktop lays it out: lines broken at the box's width
  // between words (inside a word only when one word alone is too wide and the text does not
  // fit its box by shrinking), each line aligned in the box, the block placed by the vertical
  // alignment with lines the font's ascent plus descent apart. Measured at one em size and
  // scaled, so a text's line breaks do not change with the size it is shown at.

  var meter = document.createElement('canvas').getContext('2d');
  var MEASURE_SIZE = 64;

  function fontAt(family, weight, italic, size) {
    return (italic ? 'italic ' : '') + weight + ' ' + size + 'px "' + family + '", "DejaVu Sans", sans-serif';
  }

  function layoutText(text, family, weight, italic, size, w, h, ah, av, wrap, words) {
    var key = [family, weight, italic, size, w, h, ah, av, wrap, words, text].join('|');
    var found = layouts.get(key);
    if (found) return found;
    var k = size / MEASURE_SIZE;
    meter.font = fontAt(family, weight, italic, MEASURE_SIZE);
    var width = wrap && w >= 1 ? w / k : Infinity;
    var advance = function (s) { return meter.measureText(s).width; };
    var rows = [], broken = false;
    text.split('\n').forEach(function (paragraph) {
      var line = '';
      paragraph.split(' ').forEach(function (word, i) {
        var next = i > 0 ? line + ' ' + word : word;
        if (line && advance(next) > width) { rows.push(line); next = word; }
        line = next;
        // A word wider than the box on a line of its own is cut only where cutting is allowed.
        while (!words && advance(line) > width) {
          var chars = Array.from(line);
          if (chars.length < 2) break;
          var n = chars.length - 1;
          while (n > 1 && advance(chars.slice(0, n).join('')) > width) --n;
          rows.push(chars.slice(0, n).join(''));
          line = chars.slice(n).join('');
          broken = true;
        }
      });
      rows.push(line);
    });
    var font = meter.measureText('Hg');
    var ascent = font.fontBoundingBoxAscent * k, lineHeight = (font.fontBoundingBoxAscent + font.fontBoundingBoxDescent) * k;
    var top = av === 0 ? 0 : av === 1 ? (h - rows.length * lineHeight) / 2 : h - rows.length * lineHeight;
    var left = Infinity, right = -Infinity, high = Infinity, low = -Infinity, widest = 0;
    var placed = rows.map(function (row, i) {
      var m = meter.measureText(row), rowWidth = m.width * k;
      var x = ah === 0 ? 0 : ah === 1 ? (w - rowWidth) / 2 : w - rowWidth;
      var baseline = top + i * lineHeight + ascent;
      widest = Math.max(widest, rowWidth);
      if (m.actualBoundingBoxRight + m.actualBoundingBoxLeft > 0 && m.actualBoundingBoxAscent + m.actualBoundingBoxDescent > 0) {
        left = Math.min(left, x - m.actualBoundingBoxLeft * k);
        right = Math.max(right, x + m.actualBoundingBoxRight * k);
        high = Math.min(high, baseline - m.actualBoundingBoxAscent * k);
        low = Math.max(low, baseline + m.actualBoundingBoxDescent * k);
      }
      return { text: row, x: x, y: baseline };
    });
    var ink = left < right ? [left, high, right - left, low - high] : [0, 0, 0, 0];
    var laid = { rows: placed, metrics: ink.concat([widest, rows.length, broken ? 1 : 0]) };
    if (layouts.size > 2048) layouts.delete(layouts.keys().next().value);
    layouts.set(key, laid);
    return laid;
  }

  var page = {
    picture: function () { return picture; },
    spriteId: function (name) {
      var entry = atlas && atlas.sprites[name];
      if (!entry && !warned.has(name)) { warned.add(name); console.warn('vials: no atlas picture "' + name + '"'); }
      if (entry) entry.name = name;
      sprites.push(entry || null);
      return sprites.length - 1;
    },
    begin: function (w, h, r, g, b, a) {
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
      ctx.fillRect(0, 0, w, h);
    },
    area: function (x0, y0, x1, y1, r, g, b, a) {
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      inArea = true;
    },
    clip: function (heap, m, w, h, radius) {
      ctx.save();
      setMatrix(heap, m);
      // The corner radius is in pixels: an ellipse in local units, which the transform turns
      // back into a circle, however differently it scales the two axes.
      var rx = Math.min(radius / (Math.hypot(heap[m], heap[m + 1]) || 1), w / 2);
      var ry = Math.min(radius / (Math.hypot(heap[m + 2], heap[m + 3]) || 1), h);
      var x = -w / 2, y = -h / 2;  // y up: y is the bottom edge
      ctx.beginPath();
      ctx.moveTo(x, y + h);
      ctx.lineTo(x, y + ry);
      if (rx > 0 && ry > 0) {
        ctx.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, 1.5 * Math.PI);
        ctx.ellipse(x + w - rx, y + ry, rx, ry, 0, 1.5 * Math.PI, 2 * Math.PI);
      } else {
        ctx.lineTo(x, y);
        ctx.lineTo(x + w, y);
      }
      ctx.lineTo(x + w, y + h);
      ctx.closePath();
      ctx.clip();
    },
    unclip: function () { ctx.restore(); },
    sprite: function (id, heap, m, w, h, px, py, colors, c, preserve) {
      var entry = sprites[id];
      if (!entry || colors[c + 3] <= 0) return;
      var x = -px * w, y = -py * h;
      if (preserve || entry.fit === 'aspect') {
        var aspect = entry.natural[0] / entry.natural[1];
        var fw = w, fh = h;
        if (w / h > aspect) fw = h * aspect; else fh = w / aspect;
        x += (w - fw) / 2; y += (h - fh) / 2; w = fw; h = fh;
      }
      var pw = Math.hypot(heap[m], heap[m + 1]) * w, ph = Math.hypot(heap[m + 2], heap[m + 3]) * h;
      var r = colors[c], g = colors[c + 1], b = colors[c + 2];
      var images = entry.images, needsTint = !(r >= 0.999 && g >= 0.999 && b >= 0.999);
      if (entry.tint === 'drawn') {
        var own = entry.colors && entry.colors[hex(r, g, b)];
        if (own) { images = own; needsTint = false; }
      }
      var image = pick(images, pw, ph);
      var key = id + ':' + image.x + ':' + image.y + ':' + image.page + ':' + hex(r, g, b);
      var picture = needsTint ? tint(image, key, r, g, b) : source(image);
      // Slicing only where the shape differs: a picture at its own shape is scaled whole.
      var apart = shapeApart(image.w, image.h, pw, ph);
      var slice = entry.slice && apart > 0.005 ? entry.slice : null;
      var cover = !slice && entry.fit === 'cover' && apart > 0.005;
      if (!slice && !cover && apart > 0.02 && entry.fit !== 'stretch') {
        var shape = entry.name + ' ' + Math.round(pw) + 'x' + Math.round(ph);
        stats.misshapen[shape] = (stats.misshapen[shape] || 0) + 1;
      }
      ctx.globalAlpha = Math.min(1, colors[c + 3]);
      var a = heap[m], d = heap[m + 3];
      if (Math.abs(heap[m + 1]) < 1e-9 && Math.abs(heap[m + 2]) < 1e-9 && a > 0 && d < 0) {
        // Upright (the usual case): drawn in frame pixels without a flip, which takes the
        // browser's fast path, its edges rounded to whole pixels as on the desktop (stacked
        // layers abut without a seam); at its own size it is copied as it is.
        var x0 = Math.round(a * x + heap[m + 4]), y0 = Math.round(d * (y + h) + heap[m + 5]);
        var rw = Math.max(1, Math.round(a * (x + w) + heap[m + 4]) - x0), rh = Math.max(1, Math.round(d * y + heap[m + 5]) - y0);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        if (slice) {
          drawSliced(ctx, picture, image, slice, x0, y0, rw, rh);
        } else if (cover) {
          // In its own shape, as large as it must be to fill the box, its overflow cut off
          // evenly on both sides.
          var sw = image.w, sh = image.h;
          if (rw / rh > image.w / image.h) sh = image.w * rh / rw; else sw = image.h * rw / rh;
          ctx.drawImage(picture, (image.w - sw) / 2, (image.h - sh) / 2, sw, sh, x0, y0, rw, rh);
        } else if (rw === image.w && rh === image.h) {
          ctx.imageSmoothingEnabled = false;
          ctx.drawImage(picture, x0, y0);
          ctx.imageSmoothingEnabled = true;
        } else {
          ctx.drawImage(picture, x0, y0, rw, rh);
        }
      } else {
        setMatrix(heap, m);
        ctx.translate(x, y + h);
        ctx.scale(1, -1);
        if (slice) picture = slicedPicture(picture, image, slice, Math.max(1, Math.round(pw)), Math.max(1, Math.round(ph)), key);
        ctx.drawImage(picture, 0, 0, w, h);
      }
      ctx.globalAlpha = 1;
    },
    line: function (heap, m, x0, y0, x1, y1, colors, c0, c1, width, round) {
      setMatrix(heap, m);
      var gradient = ctx.createLinearGradient(x0, y0, x1, y1);
      gradient.addColorStop(0, css(colors, c0));
      gradient.addColorStop(1, css(colors, c1));
      ctx.strokeStyle = gradient;
      ctx.lineWidth = width;
      ctx.lineCap = round ? 'round' : 'butt';
      ctx.beginPath();
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      ctx.stroke();
    },
    path: function (heap, m, points, count, colors, c, gx0, gy0, gx1, gy1, stops, stopCount) {
      setMatrix(heap, m);
      ctx.beginPath();
      ctx.moveTo(heap[points], heap[points + 1]);
      for (var i = 1; i < count; ++i) ctx.lineTo(heap[points + 2 * i], heap[points + 2 * i + 1]);
      ctx.closePath();
      if (stopCount > 0) {
        var gradient = ctx.createLinearGradient(gx0, gy0, gx1, gy1);
        for (var k = 0; k < stopCount; ++k) {
          var s = stops + 5 * k;
          gradient.addColorStop(Math.min(1, Math.max(0, heap[s])), 'rgba(' + Math.round(heap[s + 1] * 255) + ',' +
            Math.round(heap[s + 2] * 255) + ',' + Math.round(heap[s + 3] * 255) + ',' + heap[s + 4] + ')');
        }
        ctx.fillStyle = gradient;
      } else {
        ctx.fillStyle = css(colors, c);
      }
      ctx.fill();
    },
    text: function (text, family, weight, italic, size, heap, m, w, h, px, py, colors, c, ah, av, wrap, words, ow, oc, sx, sy, sc) {
      var laid = layoutText(text, family, weight, italic, size, w, h, ah, av, wrap, words);
      setMatrix(heap, m);
      ctx.translate(-px * w, -py * h + h);
      ctx.scale(1, -1);
      ctx.font = fontAt(family, weight, italic, size);
      ctx.textAlign = 'left';
      ctx.textBaseline = 'alphabetic';
      ctx.lineJoin = 'round';
      laid.rows.forEach(function (row) {
        if (colors[sc + 3] > 0) { ctx.fillStyle = css(colors, sc); ctx.fillText(row.text, row.x + sx, row.y - sy); }
        if (ow > 0) { ctx.strokeStyle = css(colors, oc); ctx.lineWidth = ow * 2; ctx.strokeText(row.text, row.x, row.y); }
        ctx.fillStyle = css(colors, c);
        ctx.fillText(row.text, row.x, row.y);
      });
    },
    textLayout: function (text, family, weight, italic, size, w, h, ah, av, wrap, words) {
      return layoutText(text, family, weight, italic, size, w, h, ah, av, wrap, words).metrics;
    },
    end: function () {
      if (inArea) { ctx.restore(); inArea = false; }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        var status = document.getElementById('status');
        if (status) status.remove();
      }
    },
    pixel: function (x, y) {
      var d = ctx.getImageData(x, y, 1, 1).data;
      return ((d[3] << 24) | (d[0] << 16) | (d[1] << 8) | d[2]) >>> 0;
    },
    frameDone: function (ms, painted) {
      stats.frames.push(ms);
      if (stats.frames.length > 4000) stats.frames.shift();
      if (painted) stats.painted++;
      // For the measurements: marks in the browser's trace the frames that painted.
      if (painted && stats.stamp) console.timeStamp('vials painted');
    },

    // [SECTION] storage: every write is synchronous, so it is kept when the call returns

    storageGet: function (key) {
      try { return window.localStorage.getItem(STORAGE_PREFIX + key); } catch (e) { return null; }
    },
    storageSet: function (key, value) {
      try { window.localStorage.setItem(STORAGE_PREFIX + key, value); return 1; } catch (e) { return 0; }
    },
    storageRemove: function (key) {
      try { window.localStorage.removeItem(STORAGE_PREFIX + key); } catch (e) { /* nothing stored */ }
    },
    storageKeys: function () {
      var keys = [];
      try {
        for (var i = 0; i < window.localStorage.length; ++i) {
          var k = window.localStorage.key(i);
          if (k.indexOf(STORAGE_PREFIX) === 0) keys.push(k.substring(STORAGE_PREFIX.length));
        }
      } catch (e) { /* no storage */ }
      return keys.sort();
    },

    // [SECTION] sound: WebAudio, started at the first tap

    audioClip: function (id, samples, frames, channels, rate) { audio.clips[id] = { samples: samples, frames: frames, channels: channels, rate: rate }; },
    audioStart: function (voice, clip, offset, loop, volume) {
      page.audioStop(voice);
      audio.voices[voice] = { clip: clip, loop: !!loop, volume: volume, offset: offset, started: audio.context ? audio.context.currentTime : 0 };
      if (audio.context) play(voice);
    },
    audioStop: function (voice) {
      var v = audio.voices[voice];
      if (v && v.node) { try { v.node.stop(); } catch (e) { /* ended */ } }
      delete audio.voices[voice];
    },
    audioVolume: function (voice, volume) {
      var v = audio.voices[voice];
      if (!v) return;
      v.volume = volume;
      if (v.gain) v.gain.gain.value = volume;
    },
    audioPause: function (paused) {
      audio.paused = !!paused;
      if (!audio.context) return;
      if (paused) audio.context.suspend(); else audio.context.resume();
    },
    vibrate: function (pattern) {
      if (navigator.vibrate) { try { navigator.vibrate(pattern); } catch (e) { /* not allowed */ } }
    },
    stats: stats,
  };

  var audio = { context: null, clips: {}, buffers: {}, voices: {}, paused: false };

  function buffer(id) {
    if (audio.buffers[id]) return audio.buffers[id];
    var c = audio.clips[id];
    if (!c) return null;
    var b = audio.context.createBuffer(c.channels, Math.max(1, c.frames), c.rate);
    for (var ch = 0; ch < c.channels; ++ch) {
      var data = b.getChannelData(ch);
      for (var i = 0; i < c.frames; ++i) data[i] = c.samples[i * c.channels + ch];
    }
    audio.buffers[id] = b;
    return b;
  }

  function play(voice) {
    var v = audio.voices[voice];
    var b = buffer(v.clip);
    if (!b) return;
    var node = audio.context.createBufferSource();
    node.buffer = b;
    node.loop = v.loop;
    var gain = audio.context.createGain();
    gain.gain.value = v.volume;
    node.connect(gain).connect(audio.context.destination);
    node.onended = function () { if (audio.voices[voice] && audio.voices[voice].node === node) delete audio.voices[voice]; };
    node.start(0, Math.min(v.offset, b.duration));
    v.node = node;
    v.gain = gain;
  }

  // Browsers let a page make sound only from a tap: the first one opens the audio, and what
  // loops (the music) starts then; short sounds asked for earlier are let go.
  function unlockAudio() {
    if (audio.context) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.context = new Context();
    Object.keys(audio.voices).forEach(function (voice) {
      if (audio.voices[voice].loop) play(voice); else delete audio.voices[voice];
    });
    if (audio.paused) audio.context.suspend();
    if (window.Module && Module._vials_audio_ready) Module._vials_audio_ready();
  }

  // [SECTION] input

  function pointer(kind) {
    return function (event) {
      if (!window.Module || !Module.calledRun) return;
      if (kind === 0) { unlockAudio(); canvas.setPointerCapture && canvas.setPointerCapture(event.pointerId); }
      var p = framePixel(event);
      Module._vials_pointer(kind, p[0], p[1], event.isPrimary ? 0 : (event.pointerId % 8) + 1);
      event.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointerup', pointer(1));
  canvas.addEventListener('pointermove', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  canvas.addEventListener('pointerleave', pointer(3));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function resized() {
    layout();
    if (window.Module && Module.calledRun) Module._vials_resize(picture[0], picture[1]);
  }
  window.addEventListener('resize', resized);
  window.addEventListener('orientationchange', resized);
  layout();

  // [SECTION] loading: the atlases and fonts before the game's first frame

  function load() {
    return fetch('atlas/atlas.json').then(function (r) { return r.json(); }).then(function (manifest) {
      atlas = manifest;
      return Promise.all(manifest.pages.map(function (name, i) {
        return new Promise(function (resolve, reject) {
          var img = new Image();
          img.onload = function () { pages[i] = img; resolve(); };
          img.onerror = function () { reject(new Error('atlas page ' + name)); };
          img.src = 'atlas/' + name;
        });
      }));
    }).then(function () {
      var fonts = ['700 10px "Quicksand"', 'italic 700 10px "Lobster Two"', '400 10px "DejaVu Sans"', '700 10px "DejaVu Sans"'];
      return Promise.all(fonts.map(function (f) { return document.fonts.load(f).catch(function () {}); }));
    });
  }

  window.Module = {
    canvas: canvas,
    preRun: [function () {
      Module.addRunDependency('vials-art');
      load().then(function () { Module.removeRunDependency('vials-art'); }, function (error) {
        document.getElementById('status').textContent = 'The game could not load: ' + error.message;
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // [SECTION] the test hook: the same script commands as `vials script`, on the game shown

  var ready = new Promise(function (resolve) {
    window.Module.onRuntimeInitialized = function () { setTimeout(resolve, 0); };
  });
  window.vials = {
    ready: ready,
    // Runs `vials script` commands on the game shown; returns the trace lines. With a seed the
    // random source starts again from it, as with `vials script --seed N`.
    script: function (scriptLines, seed) {
      var text = Array.isArray(scriptLines) ? scriptLines.join('\n') : String(scriptLines);
      var size = Module.lengthBytesUTF8(text) + 1;
      var input = Module._malloc(size);
      Module.stringToUTF8(text, input, size);
      var out = Module._vials_script(input, seed === undefined ? -1 : seed);
      Module._free(input);
      var trace = Module.UTF8ToString(out);
      Module._free(out);
      return trace.split('\n').filter(function (l) { return l.length > 0; });
    },
    // Stops the page's frames (true) or lets them go on; the game's clock stands still meanwhile.
    hold: function (held) { Module._vials_hold(held ? 1 : 0); },
    // Paints the picture shown again, whole.
    repaint: function () { Module._vials_repaint(); },
    stats: stats,
  };
  return page;
})();
