// The 3D world: one three.js group per object, placed from its local transform, so three.js
// composes world placements along the hierarchy. The engine's space is left-handed (+z
// forward, as the road runs); three.js is right-handed, so every local placement is mirrored
// through the z = 0 plane: position (x, y, -z), rotation (-x, -y, z, w). Mirroring each local
// placement mirrors the composed world exactly, and the camera's +z look becomes three.js's
// -z look with no further turn.
//
// Meshes are the engine's named primitives, each filling a unit box centred on its origin
// (round ones with their axis along y; "plane" a unit square facing up), scaled by the
// object. Materials take "_BaseColor" (or "_Color") and texture offsets; a material with an
// offset gets a striped texture so the offset shows as motion (treads, conveyors).
import * as THREE from 'three';
import { spriteUrl } from './sprites.js';

const GEOMETRIES = {
  cube: () => new THREE.BoxGeometry(1, 1, 1),
  sphere: () => new THREE.SphereGeometry(0.5, 20, 14),
  cylinder: () => new THREE.CylinderGeometry(0.5, 0.5, 1, 20),
  // Half its height is the straight middle, as the engines' capsule has it.
  capsule: () => new THREE.CapsuleGeometry(0.5, 1, 6, 16).scale(1, 0.5, 1),
  cone: () => new THREE.ConeGeometry(0.5, 1, 20),
  plane: () => new THREE.PlaneGeometry(1, 1).rotateX(-Math.PI / 2),
  quad: () => new THREE.PlaneGeometry(1, 1),
};

const FOG_END = 160;

const geometryCache = new Map();
function geometry(name) {
  let g = geometryCache.get(name);
  if (!g) {
    const make = GEOMETRIES[name] ?? GEOMETRIES.cube;  // an unknown name still shows a box
    g = make();
    geometryCache.set(name, g);
  }
  return g;
}

// The first blend shape squashes the primitive (a hit, a breath): y down, x and z out.
const squashCache = new Map();
function skinnedGeometry(name, shapes) {
  const key = `${name}/${shapes}`;
  let g = squashCache.get(key);
  if (!g) {
    g = geometry(name).clone();
    const base = g.attributes.position;
    g.morphAttributes.position = [];
    for (let k = 0; k < shapes; ++k) {
      const a = base.clone();
      for (let i = 0; i < a.count; ++i) {
        const f = k % 2 === 0 ? [1.25, 0.6, 1.25] : [0.8, 1.3, 0.8];
        a.setXYZ(i, a.getX(i) * f[0], a.getY(i) * f[1], a.getZ(i) * f[2]);
      }
      g.morphAttributes.position.push(a);
    }
    squashCache.set(key, g);
  }
  return g;
}

let stripes = null;
function stripeTexture() {
  if (!stripes) {
    const c = document.createElement('canvas');
    c.width = c.height = 64;
    const g = c.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, 64, 64);
    g.fillStyle = '#c4c4c4';
    for (let y = 0; y < 64; y += 16) g.fillRect(0, y, 64, 8);
    stripes = new THREE.CanvasTexture(c);
    stripes.wrapS = stripes.wrapT = THREE.RepeatWrapping;
    stripes.colorSpace = THREE.SRGBColorSpace;
  }
  return stripes;
}

let spark = null;
function sparkTexture() {
  if (!spark) {
    const c = document.createElement('canvas');
    c.width = c.height = 32;
    const g = c.getContext('2d');
    const glow = g.createRadialGradient(16, 16, 0, 16, 16, 16);
    glow.addColorStop(0, 'rgba(255,255,255,1)');
    glow.addColorStop(0.4, 'rgba(255,255,255,0.6)');
    glow.addColorStop(1, 'rgba(255,255,255,0)');
    g.fillStyle = glow;
    g.fillRect(0, 0, 32, 32);
    spark = new THREE.CanvasTexture(c);
  }
  return spark;
}

const spriteTextures = new Map();
function spriteTexture(name) {
  let t = spriteTextures.get(name);
  if (!t) {
    t = new THREE.TextureLoader().load(spriteUrl(name));
    t.colorSpace = THREE.SRGBColorSpace;
    spriteTextures.set(name, t);
  }
  return t;
}

const setColour = (material, c) => {
  material.color.setRGB(c[0], c[1], c[2], THREE.SRGBColorSpace);
  const transparent = c[3] < 0.999;
  if (material.transparent !== transparent) {
    material.transparent = transparent;
    material.needsUpdate = true;
  }
  material.opacity = c[3];
  material.depthWrite = !transparent;
};

export class WorldView {
  constructor(canvas) {
    // A dense phone screen needs no multisampling, and it costs a phone's GPU a lot.
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: (window.devicePixelRatio || 1) < 2, powerPreference: 'high-performance' });
    this.renderer.shadowMap.enabled = true;
    this.renderer.shadowMap.type = THREE.PCFShadowMap;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;
    this.scene = new THREE.Scene();
    this.scene.background = new THREE.Color(0x9fd3f0);
    this.scene.fog = new THREE.Fog(0x9fd3f0, 60, FOG_END);
    this.camera = new THREE.PerspectiveCamera(60, 9 / 19.5, 0.3, 1000);
    const hemi = new THREE.HemisphereLight(0xeaf6ff, 0x5a6b3a, 1.6);
    this.scene.add(hemi);
    this.sun = new THREE.DirectionalLight(0xfff3dd, 2.2);
    this.sun.castShadow = true;
    this.sun.shadow.mapSize.set(1024, 1024);
    this.sun.shadow.radius = 4;
    this.sun.shadow.bias = -0.0008;
    const box = this.sun.shadow.camera;
    box.left = box.bottom = -18;
    box.right = box.top = 18;
    box.near = 1;
    box.far = 80;
    this.scene.add(this.sun, this.sun.target);
    this.particleSystems = new Set();
    this.tmp = new THREE.Vector3();
    this.tmp2 = new THREE.Vector3();
  }

  resize(cssWidth, cssHeight) {
    this.renderer.setSize(cssWidth, cssHeight, false);
    this.camera.aspect = cssWidth / cssHeight;
    this.camera.updateProjectionMatrix();
    this.cssWidth = cssWidth;
    this.cssHeight = cssHeight;
  }

  // The density of the drawing and the sun's shadows (see quality.js). Materials take the
  // change of shadows by themselves: it changes the lights' state.
  setDrawing({ ratio, shadows }) {
    this.renderer.setPixelRatio(ratio);
    if (this.cssWidth) this.renderer.setSize(this.cssWidth, this.cssHeight, false);
    this.sun.castShadow = shadows;
  }

  // --- records ------------------------------------------------------------------------

  object(node, nodes) {
    if (!node.group) {
      node.group = new THREE.Group();
      node.group.name = node.name ?? '';
      node.group.userData.node = node;
    }
    this.parentTo(node, nodes);
    node.group.visible = node.active;
  }

  parentTo(node, nodes) {
    const parent = nodes.get(node.parent);
    const target = parent?.group ?? this.scene;
    if (node.group.parent !== target) target.add(node.group);
  }

  transform(node) {
    const t = node.transform;
    const g = node.group;
    g.position.set(t.p[0], t.p[1], -t.p[2]);
    g.quaternion.set(-t.q[0], -t.q[1], t.q[2], t.q[3]);
    g.scale.set(t.s[0], t.s[1], t.s[2]);
  }

  renderer3d(node, r) {
    let mesh = node.mesh;
    const shapes = r.skinned ? r.weights.length : 0;
    const geo = shapes ? skinnedGeometry(r.mesh, shapes) : geometry(r.mesh);
    if (!mesh) {
      // Lambert shading: the flat low-poly look, at a fraction of the cost per pixel.
      mesh = node.mesh = new THREE.Mesh(geo, new THREE.MeshLambertMaterial());
      mesh.castShadow = r.mesh !== 'plane';
      mesh.receiveShadow = true;
      node.group.add(mesh);
    } else if (mesh.geometry !== geo) {
      mesh.geometry = geo;
      mesh.updateMorphTargets();
      mesh.castShadow = r.mesh !== 'plane';
    }
    if (shapes && !mesh.morphTargetInfluences) mesh.updateMorphTargets();
    mesh.visible = r.enabled;
    const m = r.materials[0]?.props ?? {};
    const colour = m._BaseColor ?? m._Color ?? [1, 1, 1, 1];
    setColour(mesh.material, colour);
    const offset = m._BaseMap ?? m._Main_Texture ?? m._MainTex;
    if (Array.isArray(offset) && offset.length === 2) {
      if (!mesh.material.map) {
        mesh.material.map = stripeTexture().clone();
        mesh.material.map.needsUpdate = true;
        mesh.material.needsUpdate = true;
      }
      mesh.material.map.offset.set(offset[0], offset[1]);
    }
    if (shapes && mesh.morphTargetInfluences)
      for (let i = 0; i < shapes; ++i) mesh.morphTargetInfluences[i] = r.weights[i] / 100;
    if (node.outlineMesh) this.syncOutline(node);
  }

  sprite(node, s) {
    let quad = node.spriteMesh;
    if (!quad) {
      quad = node.spriteMesh = new THREE.Mesh(geometry('quad'),
        new THREE.MeshBasicMaterial({ transparent: true, side: THREE.DoubleSide, depthWrite: false,
          // Drawn over a surface it lies on (a deck cell on the hull).
          polygonOffset: true, polygonOffsetFactor: -2, polygonOffsetUnits: -4 }));
      quad.renderOrder = 1;
      node.group.add(quad);
    }
    quad.visible = s.enabled;
    const mat = quad.material;
    const tex = spriteTexture(s.sprite || 'cell_fill');
    if (mat.map !== tex) {
      mat.map = tex;
      mat.needsUpdate = true;
    }
    mat.color.setRGB(s.colour[0], s.colour[1], s.colour[2], THREE.SRGBColorSpace);
    mat.opacity = s.colour[3];
    // Mirrored through z like everything else, a sprite's quad faces the way it did.
    quad.scale.set(s.flipX ? -1 : 1, s.flipY ? -1 : 1, 1);
  }

  outline(node, o) {
    node.outlineState = o;
    if (!node.outlineMesh) {
      node.outlineMesh = new THREE.Mesh(geometry('cube'),
        new THREE.MeshBasicMaterial({ side: THREE.BackSide, transparent: true }));
      node.group.add(node.outlineMesh);
    }
    this.syncOutline(node);
  }

  // An outline is the object's own mesh drawn slightly larger, inside out, in the colour.
  syncOutline(node) {
    const o = node.outlineState;
    const shell = node.outlineMesh;
    if (node.mesh) shell.geometry = node.mesh.geometry;
    const grow = 1 + Math.max(0.04, Math.min(0.3, (o.width || 2) * 0.02));
    shell.scale.setScalar(grow);
    shell.visible = o.enabled && !!node.mesh && node.mesh.visible && o.colour[3] > 0.01;
    shell.material.color.setRGB(o.colour[0], o.colour[1], o.colour[2], THREE.SRGBColorSpace);
    shell.material.opacity = o.colour[3];
  }

  particles(node, p) {
    let ps = node.ps;
    if (!ps) {
      ps = node.ps = new Emitter(this.scene, node);
      this.particleSystems.add(ps);
    }
    ps.configure(p);
  }

  removed(node, kind) {
    if (kind === 10 && node.mesh) {
      node.group.remove(node.mesh);
      node.mesh.material.dispose();
      node.mesh = null;
      if (node.outlineMesh) node.outlineMesh.visible = false;
    } else if (kind === 11 && node.spriteMesh) {
      node.group.remove(node.spriteMesh);
      node.spriteMesh.material.dispose();
      node.spriteMesh = null;
    } else if (kind === 12 && node.outlineMesh) {
      node.group.remove(node.outlineMesh);
      node.outlineMesh.material.dispose();
      node.outlineMesh = null;
    } else if (kind === 14 && node.ps) {
      node.ps.dispose();
      this.particleSystems.delete(node.ps);
      node.ps = null;
    }
  }

  destroyed(node) {
    if (node.ps) {
      node.ps.dispose();
      this.particleSystems.delete(node.ps);
    }
    for (const m of [node.mesh, node.spriteMesh, node.outlineMesh]) m?.material.dispose();
    node.group?.removeFromParent();
  }

  // --- per frame ------------------------------------------------------------------------

  setCamera(c) {
    if (!c) return;
    const cam = this.camera;
    cam.position.set(c[0], c[1], -c[2]);
    cam.quaternion.set(-c[3], -c[4], c[5], c[6]);
    // Nothing beyond the fog's end can be seen: it need not be drawn.
    const far = Math.min(c[9], FOG_END);
    if (cam.fov !== c[7] || cam.near !== c[8] || cam.far !== far) {
      cam.fov = c[7];
      cam.near = c[8];
      cam.far = far;
      cam.updateProjectionMatrix();
    }
    // The sun's shadow box follows what the camera looks at on the ground.
    const forward = this.tmp.set(0, 0, -1).applyQuaternion(cam.quaternion);
    const t = forward.y < -0.05 ? -cam.position.y / forward.y : 20;
    const focus = this.tmp2.copy(cam.position).addScaledVector(forward, Math.min(40, t));
    this.sun.target.position.copy(focus);
    this.sun.position.set(focus.x + 10, focus.y + 30, focus.z + 12);
  }

  render(dt) {
    for (const ps of this.particleSystems) ps.update(dt);
    this.renderer.render(this.scene, this.camera);
  }

  // The objects drawn at a point of the play area (CSS pixels), nearest first: their names
  // from the object up to its root.
  pick(x, y) {
    const ray = new THREE.Raycaster();
    ray.setFromCamera(new THREE.Vector2(x / this.cssWidth * 2 - 1, 1 - y / this.cssHeight * 2), this.camera);
    const shown = (o) => {
      for (; o; o = o.parent) if (!o.visible) return false;
      return true;
    };
    return ray.intersectObjects(this.scene.children, true).filter((hit) => shown(hit.object)).map((hit) => {
      const names = [];
      for (let o = hit.object; o; o = o.parent) if (o.userData.node?.name) names.push(o.userData.node.name);
      return names.join(' < ');
    });
  }

  // The rectangle of the play area (CSS pixels) that the shown meshes under `groups` cover:
  // the corners of each mesh's box, projected; null when nothing is drawn in front.
  screenBox(groups) {
    const shown = (o) => {
      for (; o; o = o.parent) if (!o.visible) return false;
      return true;
    };
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    const corner = new THREE.Vector3();
    const view = new THREE.Vector3();
    for (const group of groups) {
      if (!shown(group)) continue;
      group.updateWorldMatrix(true, true);
      group.traverseVisible((o) => {
        if (!o.isMesh || o.material?.side === THREE.BackSide) return;
        if (!o.geometry.boundingBox) o.geometry.computeBoundingBox();
        const { min, max } = o.geometry.boundingBox;
        for (let i = 0; i < 8; ++i) {
          corner.set(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z).applyMatrix4(o.matrixWorld);
          if (view.copy(corner).applyMatrix4(this.camera.matrixWorldInverse).z > -this.camera.near) continue;
          corner.project(this.camera);
          const x = (corner.x + 1) / 2 * this.cssWidth, y = (1 - corner.y) / 2 * this.cssHeight;
          box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
          box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
        }
      });
    }
    return box.left <= box.right ? box : null;
  }

  // Where a node's world position is drawn, in CSS pixels of the play area, with how many
  // CSS pixels one of its local units covers; null when behind the camera.
  project(node) {
    const g = node.group;
    if (!g) return null;
    g.updateWorldMatrix(true, false);
    const p = this.tmp.setFromMatrixPosition(g.matrixWorld);
    const scale = this.tmp2.setFromMatrixScale(g.matrixWorld).x;
    const distance = -p.clone().applyMatrix4(this.camera.matrixWorldInverse).z;
    if (distance <= this.camera.near) return null;
    p.project(this.camera);
    const pxPerUnit = this.cssHeight / (2 * distance * Math.tan(THREE.MathUtils.degToRad(this.camera.fov) / 2));
    return { x: (p.x + 1) / 2 * this.cssWidth, y: (1 - p.y) / 2 * this.cssHeight, scale: pxPerUnit * scale };
  }
}

// A particle emitter drawn as points that live in world space: rate over time, bursts,
// start colour, size, speed and lifetime, as the snapshot gives them.
class Emitter {
  constructor(scene, node) {
    this.node = node;
    this.scene = scene;
    this.capacity = 0;
    this.points = null;
    this.time = 0;
    this.playing = false;
    this.emitDebt = 0;
  }

  configure(p) {
    this.p = p;
    const capacity = Math.max(1, Math.min(p.max || 64, 300));
    if (capacity !== this.capacity) this.allocate(capacity);
    if (p.cleared) this.life.fill(0);
    if (p.restarted) {
      this.time = 0;
      this.emitDebt = 0;
      this.burstsDone = p.bursts.map(() => 0);
    }
    this.playing = p.enabled && (p.playing || p.restarted);
    this.colour = new THREE.Color().setRGB(p.colour[0], p.colour[1], p.colour[2], THREE.SRGBColorSpace).toArray();
    this.material.size = Math.max(0.05, p.size);
  }

  allocate(capacity) {
    this.dispose();
    this.capacity = capacity;
    this.pos = new Float32Array(capacity * 3);
    this.vel = new Float32Array(capacity * 3);
    this.life = new Float32Array(capacity);
    this.age = new Float32Array(capacity);
    this.shade = new Float32Array(capacity * 3);
    const geo = new THREE.BufferGeometry();
    geo.setAttribute('position', new THREE.BufferAttribute(this.pos, 3));
    geo.setAttribute('color', new THREE.BufferAttribute(this.shade, 3));
    // Soft round sparks, added to what is behind them; a spark fades by darkening.
    this.material = new THREE.PointsMaterial({
      size: 0.3, map: sparkTexture(), vertexColors: true, transparent: true, depthWrite: false,
      blending: THREE.AdditiveBlending,
    });
    this.points = new THREE.Points(geo, this.material);
    this.points.frustumCulled = false;
    this.scene.add(this.points);
    this.burstsDone = [];
  }

  emit(count, origin) {
    // With less motion a burst lights where it would have spread and fades there, unmoving.
    const still = document.documentElement.dataset.motion === 'reduced';
    for (let i = 0; i < this.capacity && count > 0; ++i) {
      if (this.life[i] > 0) continue;
      --count;
      const u = Math.random() * 2 - 1, a = Math.random() * Math.PI * 2, r = Math.sqrt(1 - u * u);
      const speed = this.p.speed || 1;
      const spread = still ? 0.4 * speed * Math.max(0.05, this.p.lifetime || 1) * Math.random() : 0;
      const move = still ? 0 : speed;
      this.vel[i * 3] = r * Math.cos(a) * move;
      this.vel[i * 3 + 1] = Math.abs(u) * move;
      this.vel[i * 3 + 2] = r * Math.sin(a) * move;
      this.pos[i * 3] = origin.x + r * Math.cos(a) * spread;
      this.pos[i * 3 + 1] = origin.y + Math.abs(u) * spread;
      this.pos[i * 3 + 2] = origin.z + r * Math.sin(a) * spread;
      this.life[i] = Math.max(0.05, this.p.lifetime || 1);
      this.age[i] = 0;
    }
  }

  update(dt) {
    if (!this.points) return;
    const p = this.p;
    const g = this.node.group;
    const visible = !!g && this.node.active;
    // An emitter whose object is deactivated loses its particles, as natively.
    if (!visible) this.life.fill(0);
    if (this.playing && visible) {
      g.updateWorldMatrix(true, false);
      const origin = new THREE.Vector3().setFromMatrixPosition(g.matrixWorld);
      this.time += dt;
      const duration = p.duration > 0 ? p.duration : 1;
      if (!p.loop && this.time >= duration) this.playing = false;
      this.emitDebt += (p.rate || 0) * dt;
      const n = Math.floor(this.emitDebt);
      this.emitDebt -= n;
      if (n) this.emit(n, origin);
      p.bursts.forEach((b, k) => {
        const cycles = b.cycles || 1;
        while (this.burstsDone[k] < cycles) {
          const at = b.time + this.burstsDone[k] * (b.interval || 0);
          if (at > this.time) break;
          this.emit(b.count, origin);
          this.burstsDone[k]++;
        }
      });
      if (p.loop && this.time >= duration) {
        this.time -= duration;
        this.burstsDone = p.bursts.map(() => 0);
      }
    }
    let alive = 0;
    const still = document.documentElement.dataset.motion === 'reduced';
    for (let i = 0; i < this.capacity; ++i) {
      if (this.life[i] <= 0) {
        this.pos[i * 3 + 1] = -1e4;  // parked out of sight
        continue;
      }
      ++alive;
      const fade = Math.min(1, this.life[i] / Math.max(0.05, (this.p.lifetime || 1) * 0.5));
      this.shade[i * 3] = this.colour[0] * fade;
      this.shade[i * 3 + 1] = this.colour[1] * fade;
      this.shade[i * 3 + 2] = this.colour[2] * fade;
      this.age[i] += dt;
      this.life[i] -= dt;
      if (still) continue;
      this.vel[i * 3 + 1] -= 2.5 * dt;
      this.pos[i * 3] += this.vel[i * 3] * dt;
      this.pos[i * 3 + 1] += this.vel[i * 3 + 1] * dt;
      this.pos[i * 3 + 2] += this.vel[i * 3 + 2] * dt;
    }
    this.points.visible = alive > 0;
    this.points.geometry.attributes.position.needsUpdate = alive > 0;
    this.points.geometry.attributes.color.needsUpdate = alive > 0;
  }

  dispose() {
    if (!this.points) return;
    this.scene.remove(this.points);
    this.points.geometry.dispose();
    this.material.dispose();
    this.points = null;
  }
}
