-- Employers of the demo branch's clients, in the region of its catalogue.
SELECT iempresa(17, c.municipioid, c.coloniaid, e.nombre, e.calle, e.noext, e.noint, e.entre, e.ref, c.codigopostal)
  FROM (VALUES
    ('CUERNAVACA', 'CENTRO', 'ABARROTES LA ESPERANZA', 'AV. MORELOS', '215', '', 'RAYÓN Y ABASOLO', 'FRENTE AL JARDÍN JUÁREZ'),
    ('CUERNAVACA', 'CHIPITLÁN', 'TALLER MECÁNICO HERMANOS SOTO', 'CALLE PASEO DEL CONQUISTADOR', '48', 'B', 'TULIPANES Y NARDOS', 'A UN COSTADO DE LA GASOLINERA'),
    ('JIUTEPEC', 'CIVAC', 'PLÁSTICOS DEL VALLE S.A. DE C.V.', 'CALLE 8 ESTE', '12', '', 'CALLE 6 Y CALLE 10', 'NAVE INDUSTRIAL AZUL'),
    ('CUAUTLA', 'CENTRO', 'FARMACIA SAN JOSÉ', 'CALLE GALEANA', '33', '2', 'NIÑO ARTILLERO Y DEFENSA DEL AGUA', 'CERCA DEL MERCADO'),
    ('TEMIXCO', 'ACATLIPA', 'MATERIALES PARA CONSTRUCCIÓN EL PEDREGAL', 'CARRETERA FEDERAL CUERNAVACA-ACAPULCO KM 9', 'S/N', '', '', 'JUNTO AL PUENTE')
  ) AS e(municipio, colonia, nombre, calle, noext, noint, entre, ref)
  JOIN municipio m ON m.nombremunicipio = e.municipio AND m.estadoid = 17
  JOIN colonia c ON c.municipioid = m.municipioid AND c.nombrecolonia = e.colonia;
