#include "platform/render/gl/GlMeshes.h"

#include <GLES3/gl3.h>

#include <cmath>

namespace rs {
namespace {

constexpr float kPi = 3.14159265f;

struct Builder {
    std::vector<float>& v;
    std::vector<std::uint32_t>& idx;
    Mat4 place{1.0f};  // applied to positions and normals of what is added next

    std::uint32_t Vert(Vec3 p, Vec3 n, Vec2 uv) {
        const Vec3 pp = Vec3(place * Vec4(p, 1.0f));
        const Vec3 nn = glm::normalize(Vec3(place * Vec4(n, 0.0f)));
        v.insert(v.end(), {pp.x, pp.y, pp.z, nn.x, nn.y, nn.z, uv.x, uv.y});
        return static_cast<std::uint32_t>(v.size() / 8 - 1);
    }
    Vec3 Pos(std::uint32_t i) const { return {v[i * 8], v[i * 8 + 1], v[i * 8 + 2]}; }
    Vec3 Nrm(std::uint32_t i) const { return {v[i * 8 + 3], v[i * 8 + 4], v[i * 8 + 5]}; }
    // Adds a triangle wound so that it faces along its vertices' normals.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 n = glm::cross(Pos(b) - Pos(a), Pos(c) - Pos(a));
        if (glm::dot(n, Nrm(a) + Nrm(b) + Nrm(c)) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A face of a box: centre c, axes u and w (half extents), outward normal n.
    void Face(Vec3 c, Vec3 u, Vec3 w, Vec3 n) {
        const auto a = Vert(c - u - w, n, {0, 0}), b = Vert(c + u - w, n, {1, 0});
        const auto d = Vert(c + u + w, n, {1, 1}), e = Vert(c - u + w, n, {0, 1});
        Quad(a, b, d, e);
    }
    // A surface of revolution about +y through profile points (radius, height) with normals.
    void Lathe(const std::vector<Vec4>& profile, int segments) {
        std::vector<std::uint32_t> prev, cur;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const Vec4 p = profile[i];
            cur.clear();
            for (int s = 0; s <= segments; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const float ca = std::cos(a), sa = std::sin(a);
                cur.push_back(Vert({p.x * ca, p.y, p.x * sa}, {p.z * ca, p.w, p.z * sa},
                                   {static_cast<float>(s) / static_cast<float>(segments),
                                    static_cast<float>(i) / static_cast<float>(profile.size() - 1)}));
            }
            if (!prev.empty())
                for (int s = 0; s < segments; ++s) Quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
            prev = cur;
        }
    }
    void Disc(float y, float r, float ny, int segments) {
        const auto c = Vert({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        std::uint32_t first = 0, last = 0;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const auto e = Vert({r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0},
                                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            if (s > 0)
                Tri(c, last, e);
            else
                first = e;
            last = e;
        }
        (void)first;
    }
    void Sphere(float r, float yLow, float yHigh, float yShift, int rings, int segments) {
        // A latitude band of a sphere of radius r, from yLow to yHigh (in -r..r), moved by yShift.
        std::vector<Vec4> prof;
        for (int i = 0; i <= rings; ++i) {
            const float y = yLow + (yHigh - yLow) * static_cast<float>(i) / static_cast<float>(rings);
            const float t = std::asin(Clamp(y / r, -1.0f, 1.0f));
            prof.push_back({r * std::cos(t), r * std::sin(t) + yShift, std::cos(t), std::sin(t)});
        }
        Lathe(prof, segments);
    }
};

// One level of detail of every mesh: `seg` segments around, `rings` from pole to pole of the
// sphere, `tipSteps` along the bullet's tip.
void BuildLevel(Builder& b, std::array<GlMeshes::Range, DrawList::kBuckets>& ranges, int detail, int seg,
                int rings, int tipSteps) {
    auto begin = [&](MeshKind k, int part) {
        ranges[static_cast<std::size_t>(DrawList::BucketOf(k, part, detail))].first =
            static_cast<std::uint32_t>(b.idx.size());
    };
    auto end = [&](MeshKind k, int part) {
        GlMeshes::Range& r = ranges[static_cast<std::size_t>(DrawList::BucketOf(k, part, detail))];
        r.count = static_cast<std::uint32_t>(b.idx.size()) - r.first;
    };
    const Vec3 X(0.5f, 0, 0), Y(0, 0.5f, 0), Z(0, 0, 0.5f);

    begin(MeshKind::Box, 0);
    b.Face(Y, X, Z, {0, 1, 0});
    end(MeshKind::Box, 0);
    begin(MeshKind::Box, 1);
    b.Face(-Y, X, Z, {0, -1, 0});
    b.Face(X, Z, Y, {1, 0, 0});
    b.Face(-X, Z, Y, {-1, 0, 0});
    b.Face(Z, X, Y, {0, 0, 1});
    b.Face(-Z, X, Y, {0, 0, -1});
    end(MeshKind::Box, 1);

    begin(MeshKind::Cylinder, 0);
    b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
    end(MeshKind::Cylinder, 0);
    begin(MeshKind::Cylinder, 1);
    b.Disc(0.5f, 0.5f, 1, seg);
    b.Disc(-0.5f, 0.5f, -1, seg);
    end(MeshKind::Cylinder, 1);

    begin(MeshKind::Sphere, 0);
    b.Sphere(0.5f, -0.5f, 0.5f, 0, rings, seg);
    end(MeshKind::Sphere, 0);

    begin(MeshKind::Capsule, 0);
    b.Sphere(0.5f, -0.5f, 0, -0.5f, rings / 2, seg);
    b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
    b.Sphere(0.5f, 0, 0.5f, 0.5f, rings / 2, seg);
    end(MeshKind::Capsule, 0);

    begin(MeshKind::Quad, 0);
    b.Face({0, 0, 0}, X, Y, {0, 0, -1});
    end(MeshKind::Quad, 0);

    begin(MeshKind::Plane, 0);
    b.Face({0, 0, 0}, X, Z, {0, 1, 0});
    end(MeshKind::Plane, 0);

    begin(MeshKind::Cone, 0);
    {
        const float s = 1.0f / std::sqrt(1.25f);  // the side's normal: (1, 0.5) normalised
        b.Lathe({{0.5f, -0.5f, s, 0.5f * s}, {0.0f, 0.5f, s, 0.5f * s}}, seg);
        b.Disc(-0.5f, 0.5f, -1, seg);
    }
    end(MeshKind::Cone, 0);

    // Bullet and coin lie along z: built about +y, then turned (+y to +z).
    b.place = glm::mat4_cast(AngleAxis(90.0f, {1, 0, 0}));
    begin(MeshKind::Bullet, 0);
    b.Lathe({{0.42f, -0.5f, 1, 0}, {0.42f, 0.12f, 1, 0}}, seg);
    b.Disc(-0.5f, 0.42f, -1, seg);
    end(MeshKind::Bullet, 0);
    begin(MeshKind::Bullet, 1);
    {
        std::vector<Vec4> tip;
        for (int i = 0; i <= tipSteps; ++i) {  // an ogive from the case to the point
            const float t = static_cast<float>(i) / static_cast<float>(tipSteps);
            const float r = 0.42f * std::cos(t * kPi * 0.5f);
            const float y = 0.12f + 0.38f * std::sin(t * kPi * 0.5f);
            tip.push_back({r, y, std::cos(t * kPi * 0.5f), std::sin(t * kPi * 0.5f)});
        }
        b.Lathe(tip, seg);
    }
    end(MeshKind::Bullet, 1);
    b.place = glm::mat4_cast(AngleAxis(-90.0f, {1, 0, 0}));
    begin(MeshKind::Coin, 0);
    b.Lathe({{0.5f, -0.06f, 1, 0}, {0.5f, 0.06f, 1, 0}}, seg);
    b.Disc(0.06f, 0.5f, 1, seg);
    b.Disc(-0.06f, 0.5f, -1, seg);
    end(MeshKind::Coin, 0);
    b.place = Mat4(1.0f);
}

}  // namespace

void GlMeshes::Build(std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
                     std::array<Range, DrawList::kBuckets>& ranges) {
    Builder b{vertices, indices};
    for (int detail = 0; detail < DrawList::kDetails; ++detail) {
        // The middle level has about two fifths of the fine sphere's triangles, which still makes
        // a round outline at up to kFinePixels across; the coarse one keeps the silhouette of
        // small, far things with about a fifth.
        static constexpr int kSegments[DrawList::kDetails] = {24, 16, 12};
        static constexpr int kRings[DrawList::kDetails] = {16, 10, 6};
        static constexpr int kTipSteps[DrawList::kDetails] = {6, 4, 3};
        BuildLevel(b, ranges, detail, kSegments[detail], kRings[detail], kTipSteps[detail]);
    }
}

void GlMeshes::Create() {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    Build(vertices, indices, ranges_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

GlMeshes::~GlMeshes() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

}  // namespace rs
