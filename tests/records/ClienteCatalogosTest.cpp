// The simple catalogues of the client file as the reference caches read them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BaseDatosPrueba.h"
#include "CatalogosCliente.h"

namespace {

// Reads the small client catalogues the way a cache loader would and checks the entries that come
// out. carga() runs a statement, turns each row into an entry through FromRow and returns a map
// keyed by id. One test compares known entries and makes sure the other catalogues are not empty;
// the second feeds FromRow a made-up row to check the width of the descriptions.
class ClienteCatalogosTest : public ::testing::Test {
protected:
    void SetUp() override { prueba::conectarUsuario(); }
    void TearDown() override { desconectar(); }

    // What a loader does: one entry per row, keyed by id.
    template <class E>
    std::map<int, E> carga(const std::string& sql) {
        // The rows land in the shared gResultado, and FromRow takes its values from there by row
        // number, so no other statement may run until the loop is over.
        ejecutar(sql);
        std::map<int, E> mapa;
        for (int i = 0; i < gResultado.rows(); ++i) {
            E e;
            e.FromRow(i);
            // emplace keeps the entry already present, so a repeated id would show up as a smaller
            // map and not as a replaced entry.
            mapa.emplace(e.id, e);
        }
        gResultado.clear();
        return mapa;
    }
};

TEST_F(ClienteCatalogosTest, TheLoadersStatementsFillTheirEntries) {
    const auto estatus = carga<EstatusCliente>("select * from sestatuscliente(null);");
    ASSERT_EQ(estatus.size(), 4u);
    EXPECT_EQ(estatus.at(2).descripcion, "ACTIVO");
    EXPECT_EQ(carga<Persona>("select * from spersona(null);").at(2).descripcion, "MORAL");
    EXPECT_EQ(carga<EstadoCivil>("select * from sestadocivil(null);").at(2).descripcion, "CASADO(A)");
    EXPECT_EQ(carga<RegimenBienes>("select * from sregimenbienes(null);").count(1), 1u);
    EXPECT_EQ(carga<TipoVivienda>("select * from stipoVivienda(NULL);").at(1).descripcion, "PROPIA");
    // The statement serves as the key so that a failure below names the catalogue that came back
    // empty.
    const std::map<std::string, size_t> otros = {
        {"select * from stipocliente(null);", carga<TipoCliente>("select * from stipocliente(null);").size()},
        {"select * from snivelestudio(null);", carga<NivelEstudio>("select * from snivelestudio(null);").size()},
        {"select * from smotivoingreso(null);", carga<MotivoIngreso>("select * from smotivoingreso(null);").size()},
        {"select * from smotivobaja(null);", carga<MotivoBaja>("select * from smotivobaja(null);").size()},
        {"select * from smedioseentero(null);", carga<MediosEntero>("select * from smedioseentero(null);").size()},
        {"select * from stipointegrante(null);", carga<TipoIntegrante>("select * from stipointegrante(null);").size()},
        {"select * from snivelriesgo(null);", carga<NivelRiesgo>("select * from snivelriesgo(null);").size()},
    };
    for (const auto& o : otros) EXPECT_GT(o.second, 0u) << o.first;
    const auto baja = carga<MotivoBaja>("select * from smotivobaja(null);");
    EXPECT_FALSE(baja.begin()->second.isNew);
    EXPECT_FALSE(baja.begin()->second.modified);
}

TEST_F(ClienteCatalogosTest, ALongDescriptionIsCutToTheCatalogueWidth) {
    // A row made of literals needs no table. Both types read this same row: the risk level cuts
    // the 60 letters to 30, while the removal reason keeps all 60.
    ejecutar("SELECT 3, repeat('R', 60)");
    NivelRiesgo n;
    n.FromRow(0);
    EXPECT_EQ(n.id, 3);
    EXPECT_EQ(n.descripcion, std::string(30, 'R'));
    MotivoBaja m;
    m.FromRow(0);
    EXPECT_EQ(m.descripcion, std::string(60, 'R'));
}

}  // namespace
