// The Vellora hair key in the browser. Everything the data holds is put on the page as text
// (textContent, attributes), never as markup. The match, the mismatch counts, the ranking of the
// features best looked at next and the reasons a species is out follow the program's own rules
// step by step, so that the page answers as the program does.
"use strict";

window.VelloraKey = (function () {
  const cDf = { location: 10 };
  // A list longer than this is drawn only where it is on screen.
  const cDrawAll = 400;
  const cMaxTolerance = 9;

  let key = null;
  let n = 0;
  const cols = {};
  const pages = new Map();
  let dichotomous = null;
  let state = null;
  let shownHash = null;
  let lastEdited = null;
  let result = null;

  // ---- small DOM helpers ----
  function el(tag, attrs, text) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }
  function svg(tag, attrs) {
    const node = document.createElementNS("http://www.w3.org/2000/svg", tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, value);
    return node;
  }
  function byId(id) {
    return document.getElementById(id);
  }
  function clear(node) {
    while (node.firstChild) node.removeChild(node.firstChild);
  }
  function plural(count, one, many) {
    return count + " " + (count === 1 ? one : many);
  }

  // ---- the search as a value, and as the address of the page ----
  function emptyState() {
    const crit = {};
    for (const f of key.features.list) crit[f.df] = 0;
    return { crit: crit, loc: 0, stateMap: key.location.stateMap, fuzzy: false, tolerance: 0, view: "search", species: 0, couplet: 0, feature: key.features.list[0].option };
  }
  // The program's order of the features, which its reasons and ties in the ranking follow.
  function byFeatureOrder() {
    return key.features.list.slice().sort((a, b) => a.df - b.df);
  }
  function featureByOption(option) {
    return key.features.list.find((f) => f.option === option);
  }
  function mapOf(stateMap) {
    return key.location.maps[stateMap ? 0 : 1];
  }
  function toHash(s) {
    const parts = [];
    if (s.view !== "search") parts.push("view=" + s.view);
    if (s.species) parts.push("species=" + s.species);
    if (s.couplet) parts.push("couplet=" + s.couplet);
    for (const f of key.features.list) if (s.crit[f.df]) parts.push(f.option + "=" + s.crit[f.df]);
    if (s.loc) parts.push(mapOf(s.stateMap).option + "=" + s.loc);
    else if (s.stateMap !== key.location.stateMap) parts.push("map=" + mapOf(s.stateMap).option);
    if (s.fuzzy) parts.push("fuzzy");
    if (s.tolerance) parts.push("tolerance=" + s.tolerance);
    if (s.feature !== key.features.list[0].option) parts.push("page=" + encodeURIComponent(s.feature));
    return parts.join("&");
  }
  function wholeNumber(text, most) {
    const value = /^[0-9]{1,7}$/.test(text) ? parseInt(text, 10) : 0;
    return value <= most ? value : 0;
  }
  function fromHash(hash) {
    const s = emptyState();
    for (const part of hash.replace(/^#/, "").split("&")) {
      if (!part) continue;
      const at = part.indexOf("=");
      const name = at < 0 ? part : part.slice(0, at);
      const value = at < 0 ? "" : decodeURIComponent(part.slice(at + 1));
      const feature = featureByOption(name);
      if (feature) {
        s.crit[feature.df] = wholeNumber(value, feature.states ? feature.last : 1000000);
      } else if (name === "state" || name === "region") {
        s.stateMap = name === "state";
        const code = wholeNumber(value, key.location.last);
        s.loc = mapOf(s.stateMap).places.some((p) => p.code === code) ? code : 0;
      } else if (name === "map" && (value === "state" || value === "region")) s.stateMap = value === "state";
      else if (name === "fuzzy") s.fuzzy = true;
      else if (name === "tolerance") s.tolerance = wholeNumber(value, cMaxTolerance);
      else if (name === "view" && (value === "key" || value === "species")) s.view = value;
      else if (name === "species") s.species = wholeNumber(value, 65535);
      else if (name === "couplet") s.couplet = wholeNumber(value, 1000000);
      else if (name === "page") s.feature = value;
    }
    if (s.species && s.view === "search") s.view = "species";
    return s;
  }
  // A change the user made: shown at once, and kept as a step Back returns from. Typing on in
  // the same box changes the step rather than adding one per key.
  function change(edit, field) {
    const next = structuredClone(state);
    edit(next);
    const hash = toHash(next);
    show(next);
    if (hash === (location.hash || "#").slice(1)) return;
    shownHash = hash;
    if (field && field === lastEdited) history.replaceState(null, "", "#" + hash);
    else history.pushState(null, "", "#" + hash);
    lastEdited = field || null;
  }
  function onAddress() {
    const hash = (location.hash || "#").slice(1);
    lastEdited = null;
    if (hash === shownHash) return;
    shownHash = hash;
    show(fromHash(hash));
  }

  // ---- matching, as the program matches ----
  function stateBit(s) {
    return s >= 1 && s <= 32 ? (1 << (s - 1)) >>> 0 : 0;
  }
  function locationColumn(s) {
    return s.stateMap ? cols.locState : cols.locRegion;
  }
  // How many criteria each species fails, and whether that is more than the tolerance allows.
  function match(s) {
    const failed = new Uint8Array(n);
    for (const f of key.features.list) {
      const c = s.crit[f.df];
      if (!c) continue;
      if (!f.states) {
        const most = cols.measure[f.df];
        for (let i = 0; i < n; ++i) failed[i] += c > most[i];
        continue;
      }
      const primary = cols.states[f.df];
      const variations = cols.variations[f.df];
      const accepted = s.fuzzy ? stateBit(c) : 0;
      for (let i = 0; i < n; ++i) failed[i] += primary[i] !== c && (variations[i] & accepted) === 0;
    }
    if (!s.fuzzy && s.loc) {
      const coded = stateBit(s.loc);
      const places = locationColumn(s);
      for (let i = 0; i < n; ++i) failed[i] += ((places[i] & coded) >>> 0) !== coded;
    }
    const inPlay = [];
    const out = [];
    for (let i = 0; i < n; ++i) (failed[i] > s.tolerance ? out : inPlay).push(i);
    return { failed: failed, inPlay: inPlay, out: out };
  }
  // The criteria a species fails, each with the words the program's reasons use.
  function reasons(s, i) {
    const list = [];
    for (const f of byFeatureOrder()) {
      const c = s.crit[f.df];
      if (!c) continue;
      if (!f.states) {
        if (c > cols.measure[f.df][i]) list.push({ feature: f.option, name: f.why, value: c, text: c + f.unit });
        continue;
      }
      const variations = s.fuzzy ? cols.variations[f.df][i] : 0;
      if (c !== cols.states[f.df][i] && (stateBit(c) & variations) === 0) {
        const st = f.states.find((x) => x.code === c);
        list.push({ feature: f.option, name: f.why, value: c, text: st ? st.why : String(c) });
      }
    }
    if (!s.fuzzy && s.loc) {
      const coded = stateBit(s.loc);
      if (((locationColumn(s)[i] & coded) >>> 0) !== coded) {
        const map = mapOf(s.stateMap);
        list.push({ feature: map.option, name: key.location.why, value: s.loc, text: map.places.find((p) => p.code === s.loc).why });
      }
    }
    return list;
  }

  // ---- the features best looked at next, ranked as the program ranks them ----
  function bitCount(bits) {
    let count = 0;
    for (let b = bits >>> 0; b !== 0; b = (b & (b - 1)) >>> 0) ++count;
    return count;
  }
  function rankStates(df, last, shown, atLimit, tolerated) {
    const total = shown.length;
    const weight = new Float64Array(32);
    const passing = new Int32Array(32);
    const passingTolerated = new Int32Array(32);
    const usable = last >= 32 ? 0xffffffff : ((1 << last) >>> 0) - 1;
    let known = 0;
    for (let i = 0; i < total; ++i) {
      const accepted = (shown[i] & usable) >>> 0;
      const count = bitCount(accepted);
      if (count > 0) ++known;
      const share = 1.0 / count;
      for (let s = 0; s < 32; ++s) {
        if (((accepted >>> s) & 1) === 0) continue;
        weight[s] += share;
        ++passing[s];
        if (!atLimit[i]) ++passingTolerated[s];
      }
    }
    const rank = { df: df, expected: total, separates: false };
    if (known === 0) return rank;
    let expected = 0;
    for (let s = 0; s < Math.min(last, 32); ++s) {
      if (weight[s] === 0) continue;
      const remaining = passing[s] + tolerated - passingTolerated[s];
      expected += weight[s] * remaining;
      rank.separates = rank.separates || remaining < total;
    }
    rank.expected = expected / known;
    return rank;
  }
  // A measured value passes every species whose maximum reaches it: the answers are the distinct
  // recorded maxima, from the largest down.
  function rankMeasurement(df, maxima, atLimit, tolerated) {
    const total = maxima.length;
    const recorded = [];
    for (let i = 0; i < total; ++i) if (maxima[i] > 0) recorded.push(i);
    recorded.sort((a, b) => maxima[b] - maxima[a]);
    const rank = { df: df, expected: total, separates: false };
    let expected = 0;
    let atOrAbove = 0;
    let toleratedAtOrAbove = 0;
    for (let r = 0; r < recorded.length; ) {
      const value = maxima[recorded[r]];
      let count = 0;
      let runTolerated = 0;
      for (; r < recorded.length && maxima[recorded[r]] === value; ++r) {
        ++count;
        if (!atLimit[recorded[r]]) ++runTolerated;
      }
      atOrAbove += count;
      toleratedAtOrAbove += runTolerated;
      const remaining = atOrAbove + tolerated - toleratedAtOrAbove;
      expected += count * remaining;
      rank.separates = rank.separates || remaining < total;
    }
    if (atOrAbove > 0) rank.expected = expected / atOrAbove;
    return rank;
  }
  function best(s, matched) {
    const inPlay = matched.inPlay;
    const atLimit = new Uint8Array(inPlay.length);
    let tolerated = 0;
    inPlay.forEach((i, k) => {
      atLimit[k] = matched.failed[i] >= s.tolerance;
      if (!atLimit[k]) ++tolerated;
    });
    const pick = (column) => Int32Array.from(inPlay, (i) => column[i]);
    const ranks = [];
    for (const f of byFeatureOrder()) {
      if (s.crit[f.df]) continue;
      if (!f.states) ranks.push(rankMeasurement(f.df, pick(cols.measure[f.df]), atLimit, tolerated));
      else {
        const shown = Int32Array.from(inPlay, (i) => stateBit(cols.states[f.df][i]) | (s.fuzzy ? cols.variations[f.df][i] : 0));
        ranks.push(rankStates(f.df, f.last, shown, atLimit, tolerated));
      }
    }
    if (!s.loc) {
      const everywhere = ((1 << key.location.last) >>> 0) - 1;
      const shown = s.fuzzy ? new Int32Array(inPlay.length).fill(everywhere) : pick(locationColumn(s));
      ranks.push(rankStates(cDf.location, key.location.last, shown, atLimit, tolerated));
    }
    ranks.sort((a, b) => {
      if (a.separates !== b.separates) return a.separates ? -1 : 1;
      if (a.separates && a.expected !== b.expected) return a.expected - b.expected;
      return a.df - b.df;
    });
    return ranks;
  }

  // ---- drawing the search ----
  function speciesRow(i, failed) {
    const id = cols.id[i];
    const row = el("div", { role: "listitem", class: "row", "data-id": String(id) });
    const link = el("a", { href: "#" + toHash(Object.assign({}, state, { view: "species", species: id })) });
    link.appendChild(el("i", { lang: "la" }, cols.latin[i]));
    if (cols.common[i]) link.appendChild(document.createTextNode(" " + cols.common[i]));
    row.appendChild(link);
    if (failed > 0) row.appendChild(el("span", { class: "mismatches", "data-mismatches": String(failed) }, plural(failed, "mismatch", "mismatches")));
    return row;
  }
  // A long list keeps only the rows on screen, laid where they would be in the whole list.
  function drawList(box, rows, failed) {
    clear(box);
    box.classList.toggle("windowed", rows.length > cDrawAll);
    box.onscroll = null;
    if (rows.length <= cDrawAll) {
      const all = document.createDocumentFragment();
      for (const i of rows) all.appendChild(speciesRow(i, failed[i]));
      box.appendChild(all);
      return;
    }
    const probe = speciesRow(rows[0], 1);
    box.appendChild(probe);
    const rowHeight = Math.max(probe.getBoundingClientRect().height, 1);
    box.removeChild(probe);
    const spacer = el("div", { class: "spacer" });
    spacer.style.height = rows.length * rowHeight + "px";
    box.appendChild(spacer);
    let drawn = "";
    const paint = () => {
      const first = Math.max(0, Math.floor(box.scrollTop / rowHeight) - 5);
      const last = Math.min(rows.length, first + Math.ceil(box.clientHeight / rowHeight) + 10);
      if (drawn === first + ":" + last) return;
      drawn = first + ":" + last;
      clear(spacer);
      for (let r = first; r < last; ++r) {
        const row = speciesRow(rows[r], failed[rows[r]]);
        row.style.top = r * rowHeight + "px";
        spacer.appendChild(row);
      }
    };
    box.onscroll = paint;
    paint();
  }
  function featureName(df) {
    if (df === cDf.location) return mapOf(state.stateMap).name;
    return key.features.list.find((f) => f.df === df).name;
  }
  function drawBest(ranks) {
    const list = byId("best");
    clear(list);
    for (const r of ranks) {
      const f = r.df === cDf.location ? null : key.features.list.find((x) => x.df === r.df);
      const option = f ? f.option : mapOf(state.stateMap).option;
      const item = el("li", { "data-option": option, "data-expected": String(r.expected) });
      const link = el("a", { href: "#" + toHash(Object.assign({}, state, { feature: f ? f.option : "location" })) }, featureName(r.df));
      item.appendChild(link);
      item.appendChild(document.createTextNode(r.separates ? ": " + r.expected.toFixed(1) + " species expected to remain" : ": does not separate them"));
      list.appendChild(item);
    }
  }
  function drawCriteria(s) {
    document.getElementById(s.fuzzy ? "fuzzy" : "exact").checked = true;
    byId("tolerance").value = String(s.tolerance);
    for (const tab of byId("feature-tabs").querySelectorAll("button")) {
      const option = tab.getAttribute("data-page");
      const chosen = option === s.feature;
      tab.setAttribute("aria-current", chosen ? "true" : "false");
      const f = featureByOption(option);
      const set = f ? s.crit[f.df] !== 0 : s.loc !== 0;
      tab.classList.toggle("set", set);
      byId("page-" + option).hidden = !chosen;
    }
    for (const f of key.features.list) {
      if (!f.states) {
        const input = byId("in-" + f.option);
        if (document.activeElement !== input || wholeNumber(input.value, 1000000) !== s.crit[f.df]) input.value = s.crit[f.df] ? String(s.crit[f.df]) : "";
        continue;
      }
      for (const b of byId("page-" + f.option).querySelectorAll("button[data-code]"))
        b.setAttribute("aria-pressed", String(Number(b.getAttribute("data-code")) === s.crit[f.df]));
    }
    byId("map-state").checked = s.stateMap;
    byId("map-region").checked = !s.stateMap;
    byId("location-map-state").hidden = !s.stateMap;
    byId("location-map-region").hidden = s.stateMap;
    for (const place of document.querySelectorAll("#page-location [data-code]"))
      place.setAttribute("aria-pressed", String(Number(place.getAttribute("data-code")) === s.loc && place.closest("svg").id === (s.stateMap ? "location-map-state" : "location-map-region")));
    byId("location-note").textContent = s.fuzzy ? "Fuzzy matching ignores the location." : "";
  }
  function drawSearch(s) {
    drawCriteria(s);
    const matched = match(s);
    result = matched;
    byId("count").textContent = plural(matched.inPlay.length, "species", "species") + " in play" + (matched.inPlay.length === n ? "" : " of " + n);
    drawList(byId("species-list"), matched.inPlay, matched.failed);
    byId("excluded-summary").textContent = "Excluded species (" + matched.out.length + ")";
    if (byId("excluded-box").open) drawList(byId("excluded-list"), matched.out, matched.failed);
    drawBest(best(s, matched));
  }

  // ---- the species page ----
  function drawMap(parent, map, coded, title) {
    const o = map.outline;
    const picture = svg("svg", { viewBox: "0 0 " + o.width + " " + o.height, role: "img", "aria-label": title, class: "map" });
    const clipId = "clip-" + map.option + "-" + parent.id;
    const clip = svg("clipPath", { id: clipId });
    clip.appendChild(svg("path", { d: o.land }));
    picture.appendChild(clip);
    picture.appendChild(svg("path", { d: o.land, class: "land" }));
    const group = svg("g", { "clip-path": "url(#" + clipId + ")" });
    for (const p of o.places) {
      const place = svg("path", { d: p.path, class: (coded >>> 0) & stateBit(p.code) ? "place range" : "place" });
      group.appendChild(place);
    }
    picture.appendChild(group);
    parent.appendChild(picture);
  }
  function drawPage(s, page) {
    const index = cols.index.get(s.species);
    clear(byId("species-name"));
    byId("species-name").appendChild(el("i", { lang: "la" }, page.latin));
    if (page.common) byId("species-name").appendChild(document.createTextNode(" " + page.common));
    document.title = page.latin + " - Vellora hair key";
    const matched = match(s);
    const failed = reasons(s, index);
    const out = matched.failed[index] > s.tolerance;
    const matching = (s.fuzzy ? "fuzzy" : "exact") + " matching" + (s.tolerance ? ", up to " + plural(s.tolerance, "mismatch", "mismatches") : "");
    byId("why-summary").textContent = out ? "Excluded (" + matching + ") by:" : failed.length ? "In play (" + matching + ") despite " + plural(failed.length, "mismatch", "mismatches") + ":" : "In play (" + matching + "): it fails no criterion.";
    byId("why-summary").setAttribute("data-in-play", String(!out));
    const list = byId("why");
    clear(list);
    for (const r of failed) list.appendChild(el("li", { "data-feature": r.feature, "data-name": r.name, "data-text": r.text }, r.name + ": " + r.text));
    byId("apart").textContent = page.apartCaption + page.apart;
    const maps = byId("species-maps");
    clear(maps);
    for (const stateMap of [true, false]) {
      const map = mapOf(stateMap);
      const coded = stateMap ? page.locState : page.locRegion;
      const names = map.places.filter((p) => (coded >>> 0) & stateBit(p.code)).map((p) => p.name);
      drawMap(maps, map, coded, map.name + "s where it is found: " + (names.length ? names.join(", ") : "none recorded"));
    }
    byId("taxa").textContent = page.taxa.map((t) => t.latin + (t.common ? " (" + t.common + ")" : "")).join(" › ");
    drawPictures(page.pictures);
    const hair = byId("hair");
    clear(hair);
    for (const line of page.hair.slice(1)) hair.appendChild(el("li", {}, line));
    const notes = byId("notes");
    clear(notes);
    for (const paragraph of page.notes) notes.appendChild(styledParagraph(paragraph));
    byId("species-back").href = "#" + toHash(Object.assign({}, s, { view: "search", species: 0 }));
    byId("species-view").setAttribute("data-species", String(s.species));
    byId("species-in-key").href = "#" + toHash(Object.assign({}, s, { view: "key", species: s.species, couplet: 0 }));
  }
  // A paragraph of the notes: each run of text a text node, in <strong> or <em> for its emphasis.
  function styledParagraph(runs) {
    const paragraph = el("p");
    for (const run of runs) {
      let node = document.createTextNode(run.text);
      for (const [flag, tag] of [["italic", "em"], ["bold", "strong"]]) {
        if (!run[flag]) continue;
        const wrapper = el(tag);
        wrapper.appendChild(node);
        node = wrapper;
      }
      paragraph.appendChild(node);
    }
    return paragraph;
  }
  // Each picture is a button; choosing it shows the picture large until Close or Escape.
  function drawPictures(pictures) {
    const box = byId("pictures");
    clear(box);
    if (!pictures.length) box.appendChild(el("p", {}, "No reference pictures are recorded for this species."));
    for (const picture of pictures) {
      const button = el("button", { type: "button", class: "picture" });
      button.appendChild(el("img", { src: picture.file, alt: picture.caption, loading: "lazy" }));
      button.appendChild(el("span", {}, picture.caption));
      button.addEventListener("click", () => {
        byId("enlarged-picture").src = picture.file;
        byId("enlarged-picture").alt = picture.caption;
        byId("enlarged-caption").textContent = picture.caption;
        const dialog = byId("enlarged");
        dialog.onclose = () => button.focus();
        dialog.showModal();
        byId("enlarged-close").focus();
      });
      box.appendChild(button);
    }
  }
  function loadScript(src) {
    const tag = document.createElement("script");
    tag.src = src;
    tag.onerror = () => {
      byId("species-name").textContent = "This page of the key is missing: " + src + ". Publish the key again.";
    };
    document.head.appendChild(tag);
  }
  function drawSpecies(s) {
    if (!cols.index.has(s.species)) {
      byId("species-name").textContent = "There is no species " + s.species + " in this key.";
      return;
    }
    const page = pages.get(s.species);
    if (page) {
      drawPage(s, page);
      return;
    }
    // Nothing of the species shown before stays while this one's page is read.
    byId("species-view").removeAttribute("data-species");
    byId("why-summary").removeAttribute("data-in-play");
    for (const id of ["taxa", "why-summary", "why", "apart", "species-maps", "pictures", "hair", "notes"]) clear(byId(id));
    byId("species-name").textContent = "Loading…";
    loadScript("data/species/" + s.species + ".js");
  }

  // ---- the dichotomous key ----
  function drawKey(s) {
    if (!dichotomous) {
      byId("key-about").textContent = "Loading the key…";
      if (!document.querySelector('script[src="data/dichotomous.js"]')) loadScript("data/dichotomous.js");
      return;
    }
    const box = byId("couplets");
    if (!box.firstChild) buildKey(box);
    const target = s.couplet ? byId("c" + s.couplet) : s.species ? document.querySelector('#couplets [data-id="' + s.species + '"]') : null;
    if (target) {
      target.scrollIntoView();
      (target.matches("a") ? target : target.querySelector("h3")).focus();
    }
  }
  function buildKey(box) {
    const k = dichotomous;
    if (!k.couplets) {
      byId("key-about").textContent = "The group holds too few species for a key.";
      return;
    }
    byId("key-about").textContent = "A key to " + plural(k.species, "species", "species") + " in " + plural(k.couplets.length, "couplet", "couplets") + ", by the states each species shows (exact matching).";
    for (const c of k.couplets) {
      const section = el("section", { id: "c" + c.number, class: "couplet" });
      section.appendChild(el("h3", { tabindex: "-1" }, c.number + ". " + c.name));
      const leads = el("ul");
      for (const lead of c.leads) {
        const item = el("li", {}, lead.states.join(" or ") + " → ");
        if (lead.goTo) item.appendChild(el("a", { href: "#view=key&couplet=" + lead.goTo }, "go to " + lead.goTo));
        else
          lead.species.forEach((sp, at) => {
            if (at) item.appendChild(document.createTextNode(", "));
            const link = el("a", { href: "#species=" + sp.id, "data-id": String(sp.id) });
            link.appendChild(el("i", { lang: "la" }, sp.latin));
            if (sp.common) link.appendChild(document.createTextNode(" (" + sp.common + ")"));
            item.appendChild(link);
          });
        leads.appendChild(item);
      }
      section.appendChild(leads);
      box.appendChild(section);
    }
  }

  function show(s) {
    state = s;
    byId("search-view").hidden = s.view !== "search";
    byId("species-view").hidden = s.view !== "species";
    byId("key-view").hidden = s.view !== "key";
    if (s.view === "search") {
      document.title = "Vellora hair key";
      drawSearch(s);
    } else if (s.view === "species") drawSpecies(s);
    else drawKey(s);
    byId("nav-search").href = "#" + toHash(Object.assign({}, s, { view: "search", species: 0, couplet: 0 }));
  }

  // ---- building the controls once ----
  function stateButton(f, st) {
    const button = el("button", { type: "button", class: "state", "data-df": String(f.df), "data-code": String(st.code), "aria-pressed": "false" });
    if (st.picture) button.appendChild(el("img", { src: st.picture, alt: "Drawing: " + st.name, width: "96", height: "96", loading: "lazy" }));
    button.appendChild(el("span", {}, st.name));
    button.addEventListener("click", () =>
      change((next) => {
        next.crit[f.df] = next.crit[f.df] === st.code ? 0 : st.code;
      })
    );
    return button;
  }
  function featurePage(f) {
    const page = el("section", { id: "page-" + f.option, class: "feature-page", "aria-label": f.name, hidden: "" });
    page.appendChild(el("h3", {}, f.name));
    if (f.states) {
      const box = el("div", { class: "states" });
      for (const st of f.states) box.appendChild(stateButton(f, st));
      page.appendChild(box);
    } else {
      const id = "in-" + f.option;
      const label = el("label", { for: id }, f.name + " (" + f.unit.trim() + ")");
      const input = el("input", { id: id, type: "text", inputmode: "numeric", pattern: "[0-9]*", autocomplete: "off", "aria-describedby": id + "-help" });
      input.addEventListener("input", () => {
        const value = wholeNumber(input.value.trim(), 1000000);
        change((next) => {
          next.crit[f.df] = value;
        }, id);
      });
      page.appendChild(label);
      page.appendChild(input);
      page.appendChild(el("p", { id: id + "-help", class: "help" }, "A whole number; a species passes when its largest hairs reach it. Empty for none."));
    }
    page.appendChild(clearButton(f.option, (next) => (next.crit[f.df] = 0)));
    return page;
  }
  function clearButton(option, edit) {
    const button = el("button", { type: "button", class: "clear", id: "clear-" + option }, "Clear");
    button.addEventListener("click", () => change(edit));
    return button;
  }
  function locationPage() {
    const page = el("section", { id: "page-location", class: "feature-page", "aria-label": "Location", hidden: "" });
    page.appendChild(el("h3", {}, "Where the hair was found"));
    const choice = el("fieldset");
    choice.appendChild(el("legend", {}, "Map"));
    for (const stateMap of [true, false]) {
      const map = mapOf(stateMap);
      const label = el("label");
      const radio = el("input", { type: "radio", name: "map", id: "map-" + map.option });
      radio.addEventListener("change", () =>
        change((next) => {
          next.stateMap = stateMap;
          next.loc = 0;
        })
      );
      label.appendChild(radio);
      label.appendChild(document.createTextNode(" " + map.name + "s"));
      choice.appendChild(label);
    }
    page.appendChild(choice);
    page.appendChild(el("p", { id: "location-note", class: "help", "aria-live": "polite" }));
    for (const stateMap of [true, false]) page.appendChild(placePicker(mapOf(stateMap)));
    page.appendChild(clearButton("location", (next) => (next.loc = 0)));
    return page;
  }
  // The places are the map's own outlines; each is a button reached by Tab and chosen with
  // Enter or Space, named by the place.
  function placePicker(map) {
    const o = map.outline;
    const picture = svg("svg", { id: "location-map-" + map.option, viewBox: "0 0 " + o.width + " " + o.height, class: "map picker", role: "group", "aria-label": map.name + "s of Australia" });
    const clip = svg("clipPath", { id: "pick-clip-" + map.option });
    clip.appendChild(svg("path", { d: o.land }));
    picture.appendChild(clip);
    const group = svg("g", { "clip-path": "url(#pick-clip-" + map.option + ")" });
    for (const p of o.places) {
      const name = map.places.find((x) => x.code === p.code).name;
      const place = svg("path", { d: p.path, class: "place", tabindex: "0", role: "button", "data-code": String(p.code), "aria-label": name, "aria-pressed": "false" });
      const title = svg("title");
      title.textContent = name;
      place.appendChild(title);
      const choose = () =>
        change((next) => {
          next.stateMap = map.option === "state";
          next.loc = next.loc === p.code && next.stateMap === state.stateMap ? 0 : p.code;
        });
      place.addEventListener("click", choose);
      place.addEventListener("keydown", (e) => {
        if (e.key !== "Enter" && e.key !== " ") return;
        e.preventDefault();
        choose();
      });
      group.appendChild(place);
    }
    picture.appendChild(group);
    picture.appendChild(svg("path", { d: o.land, class: "coast" }));
    return picture;
  }
  function build() {
    const tabs = byId("feature-tabs");
    const pagesBox = byId("feature-pages");
    const add = (option, name, page) => {
      const tab = el("button", { type: "button", "data-page": option, id: "tab-" + option, "aria-controls": "page-" + option }, name);
      tab.addEventListener("click", () => {
        change((next) => (next.feature = option));
        const first = byId("page-" + option).querySelector("button, input, [tabindex]");
        if (first) first.focus();
      });
      tabs.appendChild(tab);
      pagesBox.appendChild(page);
    };
    for (const f of key.features.list) add(f.option, f.name, featurePage(f));
    add("location", "Location", locationPage());
    const tolerance = byId("tolerance");
    for (let t = 0; t <= cMaxTolerance; ++t) tolerance.appendChild(el("option", { value: String(t) }, String(t)));
    tolerance.addEventListener("change", () => change((next) => (next.tolerance = Number(tolerance.value))));
    byId("exact").addEventListener("change", () => change((next) => (next.fuzzy = false)));
    byId("fuzzy").addEventListener("change", () => change((next) => (next.fuzzy = true)));
    byId("clear-all").addEventListener("click", () => change((next) => Object.assign(next, emptyState(), { feature: next.feature })));
    byId("enlarged-close").addEventListener("click", () => byId("enlarged").close());
    byId("excluded-box").addEventListener("toggle", () => {
      if (byId("excluded-box").open && result) drawList(byId("excluded-list"), result.out, result.failed);
    });
    window.addEventListener("popstate", onAddress);
    window.addEventListener("hashchange", onAddress);
  }

  // ---- the data files call these ----
  function load(data) {
    key = data;
    const sp = data.species;
    n = sp.id.length;
    cols.id = Int32Array.from(sp.id);
    cols.latin = sp.latin;
    cols.common = sp.common;
    cols.states = {};
    cols.variations = {};
    for (const df of Object.keys(sp.states)) {
      cols.states[df] = Int32Array.from(sp.states[df]);
      cols.variations[df] = Int32Array.from(sp.variations[df]);
    }
    cols.measure = {};
    for (const f of data.features.list) if (!f.states) cols.measure[f.df] = Int32Array.from(sp[f.option]);
    cols.locState = Int32Array.from(sp.locState);
    cols.locRegion = Int32Array.from(sp.locRegion);
    cols.index = new Map();
    cols.id.forEach((id, i) => cols.index.set(id, i));
    const start = () => {
      build();
      byId("loading").hidden = true;
      shownHash = (location.hash || "#").slice(1);
      show(fromHash(shownHash));
      document.documentElement.setAttribute("data-ready", "true");
      // When the page first answers a click, for anyone timing it.
      performance.mark("vellora-key-ready");
    };
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
    else start();
  }
  function page(data) {
    pages.set(data.id, data);
    if (state && state.view === "species" && state.species === data.id) drawPage(state, data);
  }
  function setDichotomous(data) {
    dichotomous = data;
    if (state && state.view === "key") drawKey(state);
  }
  return { load: load, page: page, dichotomous: setDichotomous };
})();
